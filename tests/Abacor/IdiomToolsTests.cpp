/*
 * Checks the device, screen and window facts the app's layout relies on: scale, orientation, size
 * classes, insets, split view mode, model and system version. The facts are read from process-wide
 * objects, so a test sets up the fake application, screen and device first, then asks IdiomTools
 * and compares. The fixture puts the application and its provider back afterwards. One test reads
 * from a second thread to prove that no read waits for the main thread, and the last one covers an
 * application service that can't be found.
 */
#include "Abacor/Device/ApplicationService.h"
#include "Abacor/Device/IdiomTools.h"
#include "Abacor/Device/IdiomToolsDevice.h"
#include "FakeApplication.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/ProcessInfo.h"
#include "Platform/Testing/ScopedScreen.h"
#include "Platform/UIKit/Application/Device.h"
#include "Platform/UIKit/Application/Screen.h"
#include "Platform/UIKit/Presentation/ViewController.h"
#include "Platform/UIKit/Views/Window.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <sys/utsname.h>
#include <thread>

using namespace Abacor;
using AbacorTesting::sharedApplication;
using UIKit::InterfaceOrientation;
using UIKit::UserInterfaceIdiom;
using UIKit::UserInterfaceSizeClass;

namespace {

// The fake application and its provider outlive a test, so both are reset before and after.
// Clearing the provider at the end keeps a later test without this fixture from picking up the
// fake.
class AbacorIdiomToolsTest : public testing::Test {
protected:
    void SetUp() override
    {
        sharedApplication()->reset(nullptr, InterfaceOrientation::portrait);
        setApplicationServiceProvider([] { return sharedApplication(); });
    }
    void TearDown() override
    {
        setApplicationServiceProvider(nullptr);
        sharedApplication()->reset(nullptr, InterfaceOrientation::portrait);
    }

    // A 390 x 844 phone screen at scale 3 while the test runs (tests change it), and the screen
    // and device the test found after it.
    Testing::ScopedScreen m_screen;

    // The height is fixed because the tests here vary just the width and the traits.
    static std::shared_ptr<UIKit::Window> window(double width, UIKit::TraitCollection traits = {})
    {
        auto window = UIKit::Window::create({ 0, 0, width, 1024 });
        window->setTraitCollection(traits);
        return window;
    }
};

// Supplies a view with known insets. The two that are not zero differ, 24 and 20, so mixing them
// up would show.
class InsetController final : public UIKit::ViewController {
protected:
    void loadView() override
    {
        auto view = UIKit::View::create();
        view->setSafeAreaInsets({ 24, 0, 20, 0 });
        setView(view);
    }
};

TEST_F(AbacorIdiomToolsTest, ReadsRunOnTheCallersThreadWithoutHoppingToMain)
{
    auto appWindow = window(1024, { .horizontalSizeClass = UserInterfaceSizeClass::compact });
    appWindow->setRootViewController(std::make_shared<InsetController>());
    sharedApplication()->reset(appWindow, InterfaceOrientation::landscapeLeft);
    UIKit::Screen::main()->setScale(2);
    UIKit::Device::current()->setUserInterfaceIdiom(UserInterfaceIdiom::pad);

    // The start values for scale and the two flags differ from what is expected below, so a read
    // that did not happen fails the test.
    double scale = 0;
    UserInterfaceSizeClass sizeClass {};
    UIKit::EdgeInsets insets;
    bool isLandscape = false;
    bool isPad = false;
    std::thread::id workerThread;
    std::thread::id readThread;
    // Compared with the count after the reads, so work that was already queued does not matter.
    auto waitingBefore = Dispatch::MainLoop::pendingCount();
    // Nothing pumps the main loop meanwhile: a read that hopped to main would never finish.
    std::thread worker([&] {
        workerThread = std::this_thread::get_id();
        scale = IdiomTools::scale();
        isLandscape = IdiomTools::isLandscape();
        sizeClass = IdiomTools::horizontalSizeClass();
        // Taken right after the orientation and size class reads, before anything else can ask the
        // application; it has to name the worker thread.
        readThread = sharedApplication()->readThread();
        insets = IdiomTools::safeAreaInsets();
        isPad = IdiomTools::isPad();
    });
    // The worker writes plain locals without a lock. Joining it first makes those writes visible
    // here and keeps the captured references valid.
    worker.join();
    EXPECT_EQ(Dispatch::MainLoop::pendingCount(), waitingBefore) << "a read queued work on the main thread";
    EXPECT_EQ(scale, 2);
    EXPECT_TRUE(isLandscape);
    EXPECT_EQ(sizeClass, UserInterfaceSizeClass::compact);
    EXPECT_EQ(readThread, workerThread);
    EXPECT_EQ(insets, (UIKit::EdgeInsets { 24, 0, 20, 0 }));
    EXPECT_TRUE(isPad);
}

// With an unspecified size class, compact and regular are both false, so neither may be taken as
// the opposite of the other. Insets are zero in two separate cases: no window at all, and a window
// without a root controller.
TEST_F(AbacorIdiomToolsTest, WindowFactsWithoutAWindowOrController)
{
    EXPECT_EQ(IdiomTools::horizontalSizeClass(), UserInterfaceSizeClass::unspecified);
    EXPECT_FALSE(IdiomTools::isHorizontalCompact());
    EXPECT_FALSE(IdiomTools::isHorizontalRegular());
    EXPECT_EQ(IdiomTools::safeAreaInsets(), UIKit::EdgeInsets::zero());
    sharedApplication()->reset(
        window(390, { .verticalSizeClass = UserInterfaceSizeClass::regular }), InterfaceOrientation::unknown);
    EXPECT_EQ(IdiomTools::safeAreaInsets(), UIKit::EdgeInsets::zero());
    EXPECT_TRUE(IdiomTools::isVerticalRegular());
    EXPECT_FALSE(IdiomTools::isVerticalCompact());
    EXPECT_TRUE(IdiomTools::isPortrait()); // unknown counts as portrait
    EXPECT_EQ(IdiomTools::orientation(), InterfaceOrientation::unknown);
}

TEST_F(AbacorIdiomToolsTest, SplitScreenModeWithTheSameThresholds)
{
    using M = IdiomToolsSplitViewMode;
    struct Case {
        const char* name;
        double screenWidth;
        double windowWidth;
        InterfaceOrientation orientation;
        M expected;
    };
    // The mode depends on the window's share of the screen width and on the orientation. In
    // landscape 546 of 1366 is just under 0.40 and counts as one third, while 560 is about 0.41
    // and counts as half. In portrait 450 of 1024 is about 0.44 and still one third, while 500 is
    // about 0.49 and already two thirds.
    const Case cases[] = {
        { "landscape 546", 1366, 546, InterfaceOrientation::landscapeRight, M::oneThird },
        { "landscape 560", 1366, 560, InterfaceOrientation::landscapeLeft, M::half },
        { "landscape 1000", 1366, 1000, InterfaceOrientation::landscapeRight, M::twoThird },
        { "landscape 1366", 1366, 1366, InterfaceOrientation::landscapeRight, M::full },
        { "portrait 450", 1024, 450, InterfaceOrientation::portrait, M::oneThird },
        { "portrait 500", 1024, 500, InterfaceOrientation::portrait, M::twoThird },
    };
    // Has to come before the loop: on a phone the answer is full whatever the widths are, as the
    // last check of this test shows.
    UIKit::Device::current()->setUserInterfaceIdiom(UserInterfaceIdiom::pad);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIKit::Screen::main()->setBounds({ 0, 0, c.screenWidth, 1024 });
        sharedApplication()->reset(window(c.windowWidth), c.orientation);
        EXPECT_EQ(IdiomTools::splitScreenMode(), c.expected);
    }

    // The threshold follows the live orientation: portrait here, so 0.5 with a landscape argument is half.
    sharedApplication()->reset(nullptr, InterfaceOrientation::portrait);
    // Makes the 683-wide window passed below exactly half of the screen.
    UIKit::Screen::main()->setBounds({ 0, 0, 1366, 1024 });
    auto pad = IdiomToolsDevice::create({ 0, 0, 1000, 768 });
    EXPECT_EQ(IdiomTools::splitScreenMode(*pad, PlatformScreen(), window(683), true), M::half);
    // The device object and the other arguments stay the same and the answer still changes, so the
    // idiom is read at the time of the call and not kept from create().
    UIKit::Device::current()->setUserInterfaceIdiom(UserInterfaceIdiom::phone);
    EXPECT_EQ(IdiomTools::splitScreenMode(*pad, PlatformScreen(), window(683), true), M::full);
}

// Stands in for uname(), with the same signature and 0 for success. It fills in the machine name
// and leaves the other fields alone.
int unameForPad(struct utsname* system)
{
    std::strcpy(system->machine, "iPad14,3");
    return 0;
}

// The diagonal comes from the size together with the current idiom, so the idiom is set before
// each group of checks. The sizes are given in both directions, 1133 x 744 and 900 x 1200.
TEST_F(AbacorIdiomToolsTest, DeviceFactsReadDirectly)
{
    auto device = IdiomToolsDevice::create({ 0, 0, 1133, 744 });
    UIKit::Device::current()->setUserInterfaceIdiom(UserInterfaceIdiom::pad);
    EXPECT_EQ(device->screenDiagonal(), IdiomToolsScreenDiagonal::inch8_3);
    EXPECT_TRUE(device->isPad());
    EXPECT_FALSE(device->isVision());
    EXPECT_EQ(
        IdiomToolsDevice::create({ 0, 0, 900, 1200 })->screenDiagonal(), IdiomToolsScreenDiagonal::inch12_9);
    EXPECT_EQ(IdiomTools::analyticsDescription(), "iPad");
    UIKit::Device::current()->setUserInterfaceIdiom(UserInterfaceIdiom::phone);
    EXPECT_EQ(
        IdiomToolsDevice::create({ 0, 0, 300, 500 })->screenDiagonal(), IdiomToolsScreenDiagonal::inch6_7);
    EXPECT_EQ(IdiomTools::analyticsDescription(), "iPhone");

    IdiomToolsDevice::setUnameFunction(&unameForPad);
    EXPECT_EQ(device->machineIdentifier(), "iPad14,3");
    // The replacement is set for the whole class, so it is removed before the real name is
    // checked; left in place, it would also reach later tests. The same device object then gives a
    // new answer, so the name is not cached.
    IdiomToolsDevice::setUnameFunction(nullptr);
    // The real machine name depends on the computer running the test, so the expected text is
    // asked from uname() itself.
    struct utsname system { };
    ASSERT_EQ(uname(&system), 0);
    EXPECT_EQ(device->machineIdentifier(), system.machine);
}

// The comparison goes down to the last number: 16.4.1 satisfies 16.4.0 and itself but not 16.4.2.
// Asking for os() twice has to give the same object.
TEST_F(AbacorIdiomToolsTest, OperatingSystemFactsAreTheSharedOnes)
{
    Foundation::ProcessInfo::processInfo().setOperatingSystemVersion({ { 16, 4, 1 } });
    EXPECT_TRUE(IdiomTools::os()->isOSVersionOrHigher(16, 4, 1));
    EXPECT_TRUE(IdiomTools::os()->isOSVersionOrHigher(16, 4, 0));
    EXPECT_FALSE(IdiomTools::os()->isOSVersionOrHigher(16, 4, 2));
    EXPECT_EQ(IdiomTools::os(), IdiomTools::os());
    // Drops the version set above; it belongs to the whole process and would otherwise stay for
    // the tests that follow.
    Foundation::ProcessInfo::processInfo().setOperatingSystemVersion(std::nullopt);
}

// A missing provider and a provider that returns null must both end with the same message. The
// statements run in a child process, so the providers set there do not reach this one. The
// expected text is a regular expression, hence the escaped full stop.
TEST(AbacorApplicationService, AMissingServiceStopsTheProgram)
{
    const char* expected = "Fatal error: Unable to get Application service\\.\n"
                           "Possible causes:\n"
                           " - No service is registered for type Application\n"
                           "Suggested fixes:\n"
                           " - Register a service for type Application";
    EXPECT_DEATH(
        {
            setApplicationServiceProvider(nullptr);
            applicationService();
        },
        expected);
    EXPECT_DEATH(
        {
            setApplicationServiceProvider([] { return std::shared_ptr<Application>(); });
            IdiomToolsSplitScreen::create()->mode();
        },
        expected);
}

} // namespace
