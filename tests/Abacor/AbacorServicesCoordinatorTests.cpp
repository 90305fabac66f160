// Registering the framework's services at start-up, and the DefaultApplication it registers.
#include "Abacor/Device/ApplicationService.h"
#include "Abacor/Services/AbacorServicesCoordinator.h"
#include "Abacor/Services/DefaultApplication.h"
#include "Abacor/Services/Services.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

#include <gtest/gtest.h>

using namespace Abacor;

namespace {

// The outer optional says whether the delegate answers at all, the inner pointer what it answers.
// An empty optional and an optional holding a null window are therefore different cases.
class Delegate final : public UIKit::ApplicationDelegate {
public:
    std::optional<std::shared_ptr<UIKit::Window>> window() const override { return m_window; }
    std::optional<std::shared_ptr<UIKit::Window>> m_window;
};

// Accepts only addresses starting with "https:" and opens nothing: open() just reports the same
// verdict, which gives the tests one success and one refusal.
class Opener final : public UIKit::URLOpener {
public:
    bool canOpenURL(const Foundation::URL& url) const override
    {
        return url.absoluteString().starts_with("https:");
    }
    bool open(const Foundation::URL& url, const std::map<std::string, std::any>&) override
    {
        return canOpenURL(url);
    }
};

class DefaultApplicationTests : public testing::Test {
protected:
    // The shared application outlives each test, so windows, scenes, the delegate and the opener
    // set by one test would otherwise leak into the next.
    void TearDown() override { UIKit::Application::shared()->reset(); }
};

} // namespace

// Needs a process in which nothing has been registered yet. GoogleTest runs suites whose names end
// in DeathTest before the others, so this comes ahead of the test below that fills the shared
// registry. The expected message is a regular expression, hence the escaped full stop.
TEST(AbacorServicesCoordinatorDeathTest, ALookupBeforeRegistrationStops)
{
    EXPECT_DEATH(Services::default_()->get<Application>(),
        "Fatal error: Unable to get Application service\\.\n"
        "Possible causes:\n"
        " - No service is registered for type Application\n"
        "Suggested fixes:\n"
        " - Register a service for type Application");
}

TEST(AbacorServicesCoordinatorTests, RegistersOneDefaultApplicationOnce)
{
    // Creating the coordinator by its run-time name also tests that the class is registered under
    // that name.
    auto coordinator = std::dynamic_pointer_cast<AbacorServicesCoordinator>(
        Foundation::classFromString("Abacor.AbacorServicesCoordinator")->createInstance());
    ASSERT_TRUE(coordinator);
    coordinator->registerServices();
    auto first = Services::default_()->get<Application>();
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultApplication>(first));
    EXPECT_EQ(first, Services::default_()->get<Application>());
    // The framework's device facts find it too.
    EXPECT_EQ(applicationService(), first);

    // A second coordinator must leave the first application in place and the count at one, so
    // registering again is harmless to those already holding the service.
    EXPECT_NO_THROW(AbacorServicesCoordinator::create()->registerServices());
    EXPECT_EQ(Services::default_()->get<Application>(), first);
    EXPECT_EQ(Services::default_()->description(), "Services instance with 1 types registered.");
}

TEST_F(DefaultApplicationTests, WindowComesFromTheDelegateWhenItAnswers)
{
    auto& shared = UIKit::Application::shared();
    auto key = UIKit::Window::create();
    // The key window is placed second, so an implementation that simply took the first window
    // would fail.
    shared->setWindows({ UIKit::Window::create(), key });
    shared->setKeyWindow(key);
    auto application = DefaultApplication::create();
    EXPECT_EQ(application->applicationWindow(), key);

    auto delegate = std::make_shared<Delegate>();
    shared->setDelegate(delegate);
    EXPECT_EQ(application->applicationWindow(), key); // the delegate does not answer
    // Assigning an empty pointer fills the optional with a null window; assigning std::nullopt
    // would instead mean that the delegate does not answer.
    delegate->m_window = std::shared_ptr<UIKit::Window>();
    EXPECT_EQ(application->applicationWindow(), nullptr); // it answers with none: no key-window fallback
    auto own = UIKit::Window::create();
    delegate->m_window = own;
    EXPECT_EQ(application->applicationWindow(), own);
    EXPECT_EQ(application->delegate(), delegate);
}

TEST_F(DefaultApplicationTests, StatusBarFactsComeFromTheFirstWindowScene)
{
    class OtherScene final : public UIKit::Scene { };
    auto& shared = UIKit::Application::shared();
    auto application = DefaultApplication::create();
    EXPECT_EQ(application->statusBarOrientation(), UIKit::InterfaceOrientation::unknown);
    EXPECT_EQ(application->statusBarFrame(), CoreGraphics::Rect::zero());

    auto scene = UIKit::WindowScene::create(UIKit::InterfaceOrientation::landscapeLeft);
    // The plain scene in front must be skipped because it is not a window scene. The last one is a
    // decoy: a search for the first scene that has a status bar manager would return its 9 by 9
    // frame, where the test expects zero.
    shared->setConnectedScenes({ std::make_shared<OtherScene>(), scene,
        UIKit::WindowScene::create(
            UIKit::InterfaceOrientation::portrait, UIKit::StatusBarManager::create({ 0, 0, 9, 9 })) });
    EXPECT_EQ(application->statusBarOrientation(), UIKit::InterfaceOrientation::landscapeLeft);
    EXPECT_EQ(application->statusBarFrame(), CoreGraphics::Rect::zero()); // the first has no manager
    // The same application object must now report the new frame, so the value has to be read at
    // each call and not kept from the earlier one.
    scene->setStatusBarManager(UIKit::StatusBarManager::create({ 0, 0, 390, 47 }));
    EXPECT_EQ(application->statusBarFrame(), CoreGraphics::Rect(0, 0, 390, 47));

    application->setIdleTimerDisabled(true);
    EXPECT_TRUE(shared->isIdleTimerDisabled());
    shared->setApplicationState(UIKit::ApplicationState::background);
    EXPECT_EQ(application->applicationState(), UIKit::ApplicationState::background);
}

TEST_F(DefaultApplicationTests, OpensURLsThroughTheHostsOpener)
{
    auto application = DefaultApplication::create();
    auto url = *Foundation::URL::fromString("https://example.com");
    EXPECT_FALSE(application->canOpenURL(url));
    // The opener is set after the application was created, so it must be looked up when a call
    // needs it.
    UIKit::Application::shared()->setURLOpener(std::make_shared<Opener>());
    EXPECT_TRUE(application->canOpenURL(url));

    // Starts empty so that "not called yet" can be told from a reported failure.
    std::optional<bool> opened;
    application->open(url, {}, [&](bool success) { opened = success; });
    EXPECT_FALSE(opened); // the outcome comes later, on the main queue
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(opened, true);
    // The opener refuses this scheme. The variable still holds true from the first call, so
    // reading false proves that the completion ran again.
    application->open(
        *Foundation::URL::fromString("mailto:a@b.c"), {}, [&](bool success) { opened = success; });
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(opened, false);
    application->open(url, {}); // no completion: nothing to call
    EXPECT_EQ(Dispatch::MainLoop::runUntilIdle(), 0u);
}
