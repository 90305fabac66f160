#include "FakeApplication.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/ProcessInfo.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Testing/ScopedScreen.h"
#include "Platform/UIKit/Application/Device.h"
#include "Platform/UIKit/Application/Screen.h"
#include "Platform/UIKit/Presentation/ViewController.h"
#include "Platform/UIKit/Views/Window.h"
#include "QVFrameworkCoreLogic/Device/IdiomTools.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsDevice.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/utsname.h>
#include <thread>

using namespace QVFrameworkCoreLogic;
using Fakes::FakeApplication;
using Fakes::withApplication;
using UIKit::InterfaceOrientation;
using UIKit::UserInterfaceIdiom;
using UIKit::UserInterfaceSizeClass;

namespace {

// Every test starts from a phone screen, portrait, no window, and a 16.4.1 system, and leaves the
// process-wide stand-ins so.
class IdiomToolsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The fake outlives the single test, so its state is cleared on the way in as well as on
        // the way out.
        application->reset();
        Foundation::ProcessInfo::processInfo().setOperatingSystemVersion({ { 16, 4, 1 } });
    }
    void TearDown() override
    {
        application->reset();
        // An empty value drops the version set for the test, where SetUp puts 16.4.1 in its place.
        Foundation::ProcessInfo::processInfo().setOperatingSystemVersion(std::nullopt);
    }

    // A phone screen while the test runs (tests change it), the screen and device it found after.
    Testing::ScopedScreen m_screen;

    // Runs the operation with the shared fake as the application. decltype(auto) passes the
    // operation's result through unchanged, including void and references.
    template<class Operation> decltype(auto) run(Operation&& operation)
    {
        return withApplication(application, std::forward<Operation>(operation));
    }

    // Makes a window from the two things that the rules look at: the traits, which carry the size
    // classes, and the width, which gives the split ratio. The height is fixed because no test
    // depends on it.
    static std::shared_ptr<UIKit::Window> windowWith(UIKit::TraitCollection traits, double width = 390)
    {
        auto window = UIKit::Window::create({ 0, 0, width, 844 });
        window->setTraitCollection(traits);
        return window;
    }

    // The fake is shared and reset between tests, not made anew. IdiomToolsWindow keeps the
    // service it first resolves, so an instance that outlives one test would go on reading that
    // test's fake if the next test brought its own.
    const std::shared_ptr<FakeApplication>& application = FakeApplication::shared();
};

TEST_F(IdiomToolsTest, OrientationsAndTheLandscapePicker)
{
    struct Case {
        InterfaceOrientation orientation;
        bool isLandscape;
    };
    // An unknown orientation counts as portrait, because isPortrait is expected to be the exact
    // opposite of isLandscape.
    const Case cases[] = {
        { InterfaceOrientation::unknown, false },
        { InterfaceOrientation::portrait, false },
        { InterfaceOrientation::portraitUpsideDown, false },
        { InterfaceOrientation::landscapeRight, true },
        { InterfaceOrientation::landscapeLeft, true },
    };
    run([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.orientation));
            application->setOrientation(c.orientation);
            EXPECT_EQ(IdiomTools::orientation(), c.orientation);
            EXPECT_EQ(IdiomTools::isLandscape(), c.isLandscape);
            EXPECT_EQ(IdiomTools::isPortrait(), !c.isLandscape);
            int landscapeCalls = 0;
            int portraitCalls = 0;
            auto picked = IdiomTools::valueLandscape(
                [&] {
                    ++landscapeCalls;
                    return std::string("landscape");
                },
                [&] {
                    ++portraitCalls;
                    return std::string("portrait");
                });
            EXPECT_EQ(picked, c.isLandscape ? "landscape" : "portrait");
            // Together with the picked text this shows that the right alternative ran once and the
            // other one not at all.
            EXPECT_EQ(landscapeCalls + portraitCalls, 1);
        }
    });
}

TEST_F(IdiomToolsTest, SizeClassesWithAndWithoutAWindow)
{
    struct Case {
        const char* name;
        bool hasWindow;
        UserInterfaceSizeClass horizontal;
        UserInterfaceSizeClass vertical;
        const char* picked;
    };
    // The picker goes by the horizontal class alone: compact x regular picks "compact", regular x
    // compact picks "regular". Anything that is not compact picks "regular", including an
    // unspecified class and a missing window.
    const Case cases[] = {
        { "no window", false, UserInterfaceSizeClass::compact, UserInterfaceSizeClass::compact, "regular" },
        { "compact x regular", true, UserInterfaceSizeClass::compact, UserInterfaceSizeClass::regular,
            "compact" },
        { "regular x compact", true, UserInterfaceSizeClass::regular, UserInterfaceSizeClass::compact,
            "regular" },
        { "unspecified", true, UserInterfaceSizeClass::unspecified, UserInterfaceSizeClass::unspecified,
            "regular" },
    };
    run([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            application->setWindow(c.hasWindow
                    ? windowWith({ .horizontalSizeClass = c.horizontal, .verticalSizeClass = c.vertical })
                    : nullptr);
            // Without a window the row's own classes are ignored and unspecified is expected,
            // although the row says compact.
            auto horizontal = c.hasWindow ? c.horizontal : UserInterfaceSizeClass::unspecified;
            auto vertical = c.hasWindow ? c.vertical : UserInterfaceSizeClass::unspecified;
            EXPECT_EQ(IdiomTools::horizontalSizeClass(), horizontal);
            EXPECT_EQ(IdiomTools::verticalSizeClass(), vertical);
            // Compact and regular are not opposites: for an unspecified class both checks are
            // false.
            EXPECT_EQ(IdiomTools::isHorizontalCompact(), horizontal == UserInterfaceSizeClass::compact);
            EXPECT_EQ(IdiomTools::isHorizontalRegular(), horizontal == UserInterfaceSizeClass::regular);
            EXPECT_EQ(IdiomTools::isVerticalCompact(), vertical == UserInterfaceSizeClass::compact);
            EXPECT_EQ(IdiomTools::isVerticalRegular(), vertical == UserInterfaceSizeClass::regular);
            int calls = 0;
            // Stored as a string because the alternatives return character pointers, and comparing
            // those below would compare addresses instead of text.
            std::string picked = IdiomTools::valueCompact(
                [&] {
                    ++calls;
                    return "compact";
                },
                [&] {
                    ++calls;
                    return "regular";
                });
            EXPECT_EQ(picked, c.picked);
            EXPECT_EQ(calls, 1);
        }
    });
}

// A root view controller whose view has known insets and which counts how often that view is
// built, so a test can tell a lazy load from a repeated one.
class InsetController final : public UIKit::ViewController {
public:
    int loads = 0;

protected:
    void loadView() override
    {
        ++loads;
        auto view = UIKit::View::create();
        view->setSafeAreaInsets({ 47, 0, 34, 0 });
        // Hands over the finished view; later reads find it and do not come back to loadView.
        setView(view);
    }
};

TEST_F(IdiomToolsTest, SafeAreaInsetsOfTheRootViewControllersView)
{
    run([&] {
        // The insets are reached through application, window, root view controller and view. The
        // steps below add one link at a time, and a missing window or controller gives zero
        // insets.
        EXPECT_EQ(IdiomTools::safeAreaInsets(), UIKit::EdgeInsets::zero()); // no window

        auto window = windowWith({});
        application->setWindow(window);
        EXPECT_EQ(IdiomTools::safeAreaInsets(), UIKit::EdgeInsets::zero()); // no root view controller

        auto controller = std::make_shared<InsetController>();
        window->setRootViewController(controller);
        // Installing the controller must not build the view by itself; otherwise the single load
        // counted below would say nothing about the insets read.
        EXPECT_FALSE(controller->isViewLoaded());
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(IdiomTools::safeAreaInsets(), (UIKit::EdgeInsets { 47, 0, 34, 0 }));
        EXPECT_EQ(IdiomTools::safeAreaInsets(), (UIKit::EdgeInsets { 47, 0, 34, 0 }));
        EXPECT_EQ(controller->loads, 1); // loaded on the first read only
    });
}

TEST_F(IdiomToolsTest, OperatingSystemComparisonsBothWays)
{
    struct Case {
        Foundation::OperatingSystemVersion given;
        bool isVersion;
        bool orHigher;
    };
    // Running 16.4.1: "or higher" holds for the running version and every earlier one.
    const Case cases[] = {
        { { 16, 4, 1 }, true, true },
        { { 16, 4, 0 }, false, true },
        { { 16, 4, 2 }, false, false },
        { { 16, 0, 0 }, false, true },
        { { 17, 0, 0 }, false, false },
        { { 15, 9, 9 }, false, true },
        { { 16, 5, 0 }, false, false },
    };
    auto os = IdiomTools::os();
    EXPECT_EQ(os->operatingSystemVersion(), (Foundation::OperatingSystemVersion { 16, 4, 1 }));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.given.majorVersion) + "." + std::to_string(c.given.minorVersion) + "."
            + std::to_string(c.given.patchVersion));
        EXPECT_EQ(
            os->isOSVersion(c.given.majorVersion, c.given.minorVersion, c.given.patchVersion), c.isVersion);
        EXPECT_EQ(os->isOSVersionOrHigher(c.given.majorVersion, c.given.minorVersion, c.given.patchVersion),
            c.orHigher);
    }
}

TEST_F(IdiomToolsTest, MajorVersionChecksAgainstFixedBounds)
{
    // One object serves the whole test while the system version changes underneath it, so each
    // check has to read the version when called and not when the object is made.
    auto os = IdiomToolsOS::create();
    EXPECT_TRUE(os->isIOS16OrHigher());
    EXPECT_TRUE(os->isIOS16());
    EXPECT_FALSE(os->isIOS15());

    Foundation::ProcessInfo::processInfo().setOperatingSystemVersion({ { 17, 0, 0 } });
    EXPECT_TRUE(os->isIOS12OrHigher());
    EXPECT_TRUE(os->isIOS16OrHigher());
    // The plain check holds for one major version only, while the "or higher" check for 16 stays
    // true on 17.
    EXPECT_FALSE(os->isIOS16());

    // A nonzero minor version does not matter here: 13.7.0 passes the checks for 13 and stays
    // below the bound for 14.
    Foundation::ProcessInfo::processInfo().setOperatingSystemVersion({ { 13, 7, 0 } });
    EXPECT_TRUE(os->isIOS12OrHigher());
    EXPECT_TRUE(os->isIOS13OrHigher());
    EXPECT_FALSE(os->isIOS14OrHigher());
    EXPECT_FALSE(os->isIOS15OrHigher());
    EXPECT_TRUE(os->isIOS13());
    EXPECT_FALSE(os->isIOS12());
    EXPECT_FALSE(os->isIOS14());

    Foundation::ProcessInfo::processInfo().setOperatingSystemVersion({ { 11, 4, 0 } });
    EXPECT_FALSE(os->isIOS12OrHigher());
}

TEST_F(IdiomToolsTest, DeviceFactsFollowTheIdiom)
{
    struct Case {
        UserInterfaceIdiom idiom;
        bool isPhone;
        bool isPad;
        const char* analytics;
    };
    // Idioms other than phone and pad answer false to both isPhone and isPad, yet they still get
    // the "iPhone" analytics text and the iPhone alternative of the picker. A caller can't infer
    // isPhone from either of those.
    const Case cases[] = {
        { UserInterfaceIdiom::phone, true, false, "iPhone" },
        { UserInterfaceIdiom::pad, false, true, "iPad" },
        { UserInterfaceIdiom::tv, false, false, "iPhone" },
        { UserInterfaceIdiom::vision, false, false, "iPhone" },
        { UserInterfaceIdiom::unspecified, false, false, "iPhone" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.analytics);
        UIKit::Device::current()->setUserInterfaceIdiom(c.idiom);
        EXPECT_EQ(IdiomTools::userInterfaceIdiom(), c.idiom);
        EXPECT_EQ(IdiomTools::isPhone(), c.isPhone);
        EXPECT_EQ(IdiomTools::isPad(), c.isPad);
        // Expected in every row, including the one that sets the vision idiom, so this answer does
        // not follow the idiom.
        EXPECT_FALSE(IdiomTools::isVision());
        EXPECT_EQ(IdiomTools::analyticsDescription(), c.analytics);
        int ipadCalls = 0;
        int iphoneCalls = 0;
        int picked = IdiomTools::valueIpad(
            [&] {
                ++ipadCalls;
                return 1;
            },
            [&] {
                ++iphoneCalls;
                return 2;
            });
        EXPECT_EQ(picked, c.isPad ? 1 : 2);
        EXPECT_EQ(ipadCalls, c.isPad ? 1 : 0);
        EXPECT_EQ(iphoneCalls, c.isPad ? 0 : 1);
    }
}

TEST_F(IdiomToolsTest, ADeviceKeepsTheScreenBoundsItWasMadeWith)
{
    // The bounds are captured when the device is made, so the later change to 1024x1366 must not
    // show. The idiom is not captured: the same device answers inch8_3 as a pad and inch4_7 once
    // the idiom is tv.
    UIKit::Screen::main()->setBounds({ 0, 0, 744, 1133 });
    auto device = IdiomToolsDevice::create();
    UIKit::Screen::main()->setBounds({ 0, 0, 1024, 1366 });
    EXPECT_EQ(device->deviceBounds(), (CoreGraphics::Rect { 0, 0, 744, 1133 }));
    UIKit::Device::current()->setUserInterfaceIdiom(UserInterfaceIdiom::pad);
    EXPECT_EQ(device->screenDiagonal(), IdiomToolsScreenDiagonal::inch8_3);
    // Bounds can also be given directly. 700x1000 is no known pad size, so this goes through the
    // fallback and still ends at inch8_3.
    EXPECT_EQ(
        IdiomToolsDevice::create({ 0, 0, 700, 1000 })->screenDiagonal(), IdiomToolsScreenDiagonal::inch8_3);
    UIKit::Device::current()->setUserInterfaceIdiom(UserInterfaceIdiom::tv);
    EXPECT_EQ(device->screenDiagonal(), IdiomToolsScreenDiagonal::inch4_7);

    // The shared device keeps the bounds of its first use.
    auto shared = std::dynamic_pointer_cast<IdiomToolsDevice>(IdiomTools::device());
    ASSERT_NE(shared, nullptr);
    // An earlier test in the same process may have made the shared device already, so its bounds
    // are not known here. The test therefore compares with what it finds instead of with a fixed
    // size.
    auto kept = shared->deviceBounds();
    UIKit::Screen::main()->setBounds({ 0, 0, 320, 480 });
    EXPECT_EQ(std::dynamic_pointer_cast<IdiomToolsDevice>(IdiomTools::device())->deviceBounds(), kept);
    // Two calls must return the same object, not two equal ones.
    EXPECT_EQ(IdiomTools::device(), IdiomTools::device());
}

int unameForPhone(struct utsname* system)
{
    std::strcpy(system->machine, "iPhone16,1");
    return 0;
}

TEST_F(IdiomToolsTest, MachineIdentifierComesFromUname)
{
    // The function is set for the whole class and takes effect on the shared device even if that
    // already exists, so the identifier is worked out when asked for.
    IdiomToolsDevice::setUnameFunction(&unameForPhone);
    EXPECT_EQ(IdiomTools::device()->machineIdentifier(), "iPhone16,1");
    IdiomToolsDevice::setUnameFunction(nullptr);
    struct utsname system { };
    ASSERT_EQ(uname(&system), 0);
    EXPECT_EQ(IdiomTools::device()->machineIdentifier(), system.machine);
}

TEST_F(IdiomToolsTest, WorkerThreadReadsHopToTheMainThread)
{
    auto window = windowWith({ .horizontalSizeClass = UserInterfaceSizeClass::regular });
    window->setRootViewController(std::make_shared<InsetController>());
    application->setWindow(window);
    UIKit::Screen::main()->setScale(2);
    UIKit::Device::current()->setUserInterfaceIdiom(UserInterfaceIdiom::pad);
    run([&] {
        // Set last by the worker, after its four results are stored. The results themselves are
        // plain variables, which works because this thread reads them only after the join.
        std::atomic<bool> done { false };
        double scale = 0;
        UserInterfaceSizeClass sizeClass {};
        UIKit::EdgeInsets insets;
        bool isPad = false;
        std::thread worker([&] {
            scale = IdiomTools::scale();
            sizeClass = IdiomTools::horizontalSizeClass();
            insets = IdiomTools::safeAreaInsets();
            isPad = IdiomTools::isPad();
            done = true;
        });
        // The worker's reads wait for the main queue, which only this thread runs.
        EXPECT_TRUE(Dispatch::MainLoop::runUntil([&] { return done.load(); }));
        // The join has to come after the loop. Joining first would block the one thread that can
        // serve the worker's reads, and both would wait for each other.
        worker.join();
        EXPECT_EQ(scale, 2);
        EXPECT_EQ(sizeClass, UserInterfaceSizeClass::regular);
        EXPECT_EQ(insets, (UIKit::EdgeInsets { 47, 0, 34, 0 }));
        EXPECT_TRUE(isPad);
        // The fake notes which thread read its window. It must be this one, although the calls
        // were made on the worker.
        EXPECT_EQ(application->windowReadThread(), std::this_thread::get_id());
    });
}

TEST_F(IdiomToolsTest, MainThreadOnlyMembersStopTheProgramElsewhere)
{
    // A regular expression matched against what the dying process prints, hence the escaped full
    // stop. EXPECT_DEATH runs each statement in a child process, so the test process itself goes
    // on.
    const char* expected = "Incorrect actor executor assumption; Expected same executor as MainActor\\.";
    EXPECT_DEATH(std::thread([] { IdiomTools::orientation(); }).join(), expected);
    EXPECT_DEATH(std::thread([] { IdiomTools::isPortrait(); }).join(), expected);
    EXPECT_DEATH(std::thread([] { IdiomTools::splitScreenMode(); }).join(), expected);
    // The null window would mean full on the main thread. The program must stop all the same, so
    // the thread check can't come after that shortcut.
    EXPECT_DEATH(std::thread([] {
        IdiomTools::splitScreenMode(*IdiomToolsDevice::create({ 0, 0, 1024, 1366 }), nullptr, true);
    }).join(),
        expected);
}

TEST_F(IdiomToolsTest, TheWindowFactsResolveTheServiceOnceAndKeepIt)
{
    auto first = FakeApplication::create();
    auto second = FakeApplication::create();
    first->setOrientation(InterfaceOrientation::landscapeLeft);
    second->setOrientation(InterfaceOrientation::portrait);
    // Made outside any override, so nothing is bound yet. The first isLandscape() call resolves
    // the application and finds the landscape fake.
    auto window = IdiomToolsWindow::create();
    withApplication(first, [&] { EXPECT_TRUE(window->isLandscape()); });
    // The second fake is in portrait and would answer false, so a true result shows that it was
    // not consulted.
    withApplication(second, [&] { EXPECT_TRUE(window->isLandscape()); });
    EXPECT_TRUE(window->isLandscape()); // no override at all: still the first one
}

struct IdiomToolsWindowSplitCase {
    const char* name;
    double screenWidth;
    double windowWidth;
    InterfaceOrientation orientation;
    IdiomToolsSplitViewMode expected;
};

TEST_F(IdiomToolsTest, SplitScreenModeOfTheRunningApp)
{
    using M = IdiomToolsSplitViewMode;
    // The window's share of the screen width decides, with limits that depend on the orientation:
    // 450/1024 = 0.44 is below the portrait limit of 0.45 and gives one third, while 500/1024 =
    // 0.49 is above it and gives two thirds, as portrait has no half.
    const IdiomToolsWindowSplitCase cases[] = {
        { "landscape 546", 1366, 546, InterfaceOrientation::landscapeRight, M::oneThird },
        { "landscape 560", 1366, 560, InterfaceOrientation::landscapeLeft, M::half },
        { "landscape 1000", 1366, 1000, InterfaceOrientation::landscapeRight, M::twoThird },
        { "landscape 1366", 1366, 1366, InterfaceOrientation::landscapeRight, M::full },
        { "portrait 450", 1024, 450, InterfaceOrientation::portrait, M::oneThird },
        { "portrait 500", 1024, 500, InterfaceOrientation::portrait, M::twoThird },
        { "portrait 1024", 1024, 1024, InterfaceOrientation::portrait, M::full },
    };
    UIKit::Device::current()->setUserInterfaceIdiom(UserInterfaceIdiom::pad);
    run([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The screen width doubles as the orientation marker: 1366 wide is the landscape form
            // of the same 1024x1366 screen. The exact comparison works because the value is copied
            // unchanged from the table.
            bool landscape = c.screenWidth == 1366;
            UIKit::Screen::main()->setBounds({ 0, 0, c.screenWidth, landscape ? 1024.0 : 1366.0 });
            application->setOrientation(c.orientation);
            application->setWindow(windowWith({}, c.windowWidth));
            // Three ways to ask the same question of the running application; they must agree for
            // each row.
            EXPECT_EQ(IdiomTools::splitScreenMode(), c.expected);
            EXPECT_EQ(IdiomToolsSplitScreen::splitScreenMode(), c.expected);
            EXPECT_EQ(IdiomTools::splitScreen()->mode(), c.expected);
        }

        // No window, or a phone: full.
        application->setWindow(nullptr);
        EXPECT_EQ(IdiomTools::splitScreenMode(), M::full);
        // 300 of 1024 points is a ratio of 0.29, which would be one third on a pad, so the full
        // result below comes from the phone idiom alone.
        application->setWindow(windowWith({}, 300));
        UIKit::Device::current()->setUserInterfaceIdiom(UserInterfaceIdiom::phone);
        EXPECT_EQ(IdiomTools::splitScreenMode(), M::full);
    });
}

// A screen of a chosen width that is independent of the main screen, for the overload that takes
// the screen as an argument. Only the width enters the ratio; the height is there to complete the
// rectangle.
class FixedScreen final : public ScreenType {
public:
    explicit FixedScreen(double width)
        : m_width(width)
    { }
    CoreGraphics::Rect bounds() const override { return { 0, 0, m_width, 768 }; }

private:
    double m_width;
};

TEST_F(IdiomToolsTest, TheThresholdFollowsTheLiveOrientationNotTheArgument)
{
    UIKit::Device::current()->setUserInterfaceIdiom(UserInterfaceIdiom::pad);
    auto pad = IdiomToolsDevice::create({ 0, 0, 1000, 768 });
    run([&] {
        application->setOrientation(InterfaceOrientation::portrait);
        // Ratio 0.5 with a landscape argument: half (the portrait threshold is 0.45).
        EXPECT_EQ(IdiomTools::splitScreenMode(*pad, FixedScreen(1000), windowWith({}, 500), true),
            IdiomToolsSplitViewMode::half);
        // Ratio 0.42: one third under the live portrait threshold, whatever the argument says.
        EXPECT_EQ(IdiomTools::splitScreenMode(*pad, FixedScreen(1000), windowWith({}, 420), true),
            IdiomToolsSplitViewMode::oneThird);
        // Only the live orientation changes here. The limit for one third drops from 0.45 to 0.4,
        // so the same window at 0.42 moves from one third to half.
        application->setOrientation(InterfaceOrientation::landscapeLeft);
        EXPECT_EQ(IdiomTools::splitScreenMode(*pad, FixedScreen(1000), windowWith({}, 420), true),
            IdiomToolsSplitViewMode::half);

        // With the main screen.
        UIKit::Screen::main()->setBounds({ 0, 0, 1366, 1024 });
        EXPECT_EQ(
            IdiomTools::splitScreenMode(*pad, windowWith({}, 546), true), IdiomToolsSplitViewMode::oneThird);
        // The pad object made at the top is passed again, but it asks for the current idiom, so
        // the same call now gives full.
        UIKit::Device::current()->setUserInterfaceIdiom(UserInterfaceIdiom::phone);
        EXPECT_EQ(
            IdiomTools::splitScreenMode(*pad, windowWith({}, 546), true), IdiomToolsSplitViewMode::full);
    });
}

TEST_F(IdiomToolsTest, TheSplitScreenPickerCallsOnlyTheChosenAlternative)
{
    UIKit::Device::current()->setUserInterfaceIdiom(UserInterfaceIdiom::pad);
    UIKit::Screen::main()->setBounds({ 0, 0, 1366, 1024 });
    application->setOrientation(InterfaceOrientation::landscapeRight);
    run([&] {
        // On the 1366-point screen these widths are ratios of 1, 0.73, 0.41 and 0.3997, one for
        // each mode in landscape.
        const std::pair<double, std::string> cases[]
            = { { 1366, "full" }, { 1000, "twoThird" }, { 560, "half" }, { 546, "oneThird" } };
        for (const auto& [width, name] : cases) {
            SCOPED_TRACE(name);
            application->setWindow(windowWith({}, width));
            std::string calls;
            // The alternatives go in the order full, two thirds, half, one third. They all return
            // the same type, so swapping two of them would still compile and only show in the
            // picked text.
            auto picked = IdiomToolsSplitScreen::value(
                [&] {
                    calls += "f";
                    return std::string("full");
                },
                [&] {
                    calls += "t";
                    return std::string("twoThird");
                },
                [&] {
                    calls += "h";
                    return std::string("half");
                },
                [&] {
                    calls += "o";
                    return std::string("oneThird");
                });
            EXPECT_EQ(picked, name);
            // One letter is added per call, so a length of one means that no other alternative
            // ran.
            EXPECT_EQ(calls.size(), 1u);
        }
    });
}

TEST_F(IdiomToolsTest, TheFamilyIsReachableByRunTimeName)
{
    // The names carry the module prefix, and the lookup needs it: the bare "IdiomTools" at the end
    // of the test is not found.
    for (const char* name : { "QVFrameworkCoreLogic.IdiomTools", "QVFrameworkCoreLogic.IdiomToolsOS",
             "QVFrameworkCoreLogic.IdiomToolsWindow", "QVFrameworkCoreLogic.IdiomToolsDevice",
             "QVFrameworkCoreLogic.IdiomToolsSplitScreen" }) {
        SCOPED_TRACE(name);
        auto runtimeClass = Foundation::classFromString(name);
        // Stops here when the lookup fails, since the next line calls through the result.
        ASSERT_TRUE(runtimeClass);
        EXPECT_NE(runtimeClass->createInstance(), nullptr);
    }
    // Set before the instance is made, because a device created by name takes the main screen's
    // bounds at that moment, like one from create() without arguments.
    UIKit::Screen::main()->setBounds({ 0, 0, 834, 1194 });
    auto device = std::dynamic_pointer_cast<IdiomToolsDevice>(
        Foundation::classFromString("QVFrameworkCoreLogic.IdiomToolsDevice")->createInstance());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->deviceBounds(), (CoreGraphics::Rect { 0, 0, 834, 1194 }));
    auto os = std::dynamic_pointer_cast<IdiomToolsOS>(
        Foundation::classFromString("QVFrameworkCoreLogic.IdiomToolsOS")->createInstance());
    ASSERT_NE(os, nullptr);
    // The version is the one that SetUp put in place, so an instance made by name reads the same
    // process information as the others.
    EXPECT_TRUE(os->isOSVersion(16, 4, 1));
    EXPECT_FALSE(Foundation::classFromString("IdiomTools"));
}

} // namespace
