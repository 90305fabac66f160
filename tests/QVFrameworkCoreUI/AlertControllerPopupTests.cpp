/*
 * Builds alerts from optional texts and checks the actions they end up with and what choosing one
 * does. A config holds the title, the message and two button titles; the builder turns each button
 * title that is set into an action, confirm before cancel, and ties the given closures to them.
 * Some tests only read the finished alert, while those on the fixture present it in a window and
 * drive its dismissal with a fake clock and the main loop.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/Testing/MainActorReports.h"
#include "Platform/UIKit/Views/Window.h"
#include "QVFrameworkCoreUI/Views/AlertControllerPopup.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace QVFrameworkCoreUI;
using UIKit::AlertActionStyle;

namespace {

TEST(AlertControllerPopup, ButtonsFollowTheTitlesThatAreSet)
{
    struct Case {
        const char* name;
        std::optional<std::string> title, message, confirm, cancel;
        // Titles and styles in order; the index of the preferred action (-1: none).
        std::vector<std::pair<std::string, AlertActionStyle>> actions;
        int preferred;
    };
    // Among these cases only a confirm action is ever preferred, so a lone cancel button leaves
    // the alert without one. An empty string counts as set: two empty titles still give two
    // actions.
    const Case cases[] = {
        { "no buttons", "Title", "Message", std::nullopt, std::nullopt, {}, -1 },
        { "empty texts are texts", "", "", std::nullopt, std::nullopt, {}, -1 },
        { "both", "Title", "Message", "Delete", "Keep",
            { { "Delete", AlertActionStyle::default_ }, { "Keep", AlertActionStyle::cancel } }, 0 },
        { "confirm only", std::nullopt, "Message", "OK", std::nullopt,
            { { "OK", AlertActionStyle::default_ } }, 0 },
        { "cancel only", "Title", std::nullopt, std::nullopt, "Close",
            { { "Close", AlertActionStyle::cancel } }, -1 },
        { "empty titles still count", std::nullopt, std::nullopt, "", "",
            { { "", AlertActionStyle::default_ }, { "", AlertActionStyle::cancel } }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = AlertControllerPopupLocalizationConfig::initWithTitle(c.title, c.message);
        EXPECT_EQ(config->confirmButtonTitle(), std::nullopt);
        EXPECT_EQ(config->cancelButtonTitle(), std::nullopt);
        config->setConfirmButtonTitle(c.confirm);
        config->setCancelButtonTitle(c.cancel);
        auto alert = initWithAlertPopup(
            *config, [](UIKit::AlertAction&) {}, [](UIKit::AlertAction&) {});
        EXPECT_EQ(alert->preferredStyle(), UIKit::AlertControllerStyle::alert);
        EXPECT_EQ(alert->title(), c.title) << "a missing title stays absent";
        EXPECT_EQ(alert->message(), c.message) << "a missing message stays absent";
        ASSERT_EQ(alert->actions().size(), c.actions.size());
        for (std::size_t i = 0; i < c.actions.size(); ++i) {
            EXPECT_EQ(alert->actions()[i]->title(), c.actions[i].first);
            EXPECT_EQ(alert->actions()[i]->style(), c.actions[i].second);
        }
        EXPECT_EQ(alert->preferredAction(),
            c.preferred < 0 ? nullptr : alert->actions()[static_cast<std::size_t>(c.preferred)]);

        // A change to the config after the build must not reach the alert. In the first case a
        // live read would now count one action instead of none.
        config->setConfirmButtonTitle("Later");
        EXPECT_EQ(alert->actions().size(), c.actions.size()) << "read when built";
    }
}

class Presenting : public ::testing::Test {
protected:
    void SetUp() override
    {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    // Runs what is still queued while the window and the clock exist, since the members are
    // destroyed only after TearDown.
    void TearDown() override { Dispatch::MainLoop::runUntilIdle(); }
    // Presents without animation and drains the loop, then selects the action and moves the fake
    // clock on by 0.3 seconds before draining again, so that work waiting on that time can run. A
    // failed ASSERT leaves only this helper; the calling test carries on.
    void choose(const std::shared_ptr<UIKit::AlertController>& alert,
        const std::shared_ptr<UIKit::AlertAction>& action)
    {
        root->present(alert, false);
        Dispatch::MainLoop::runUntilIdle();
        ASSERT_TRUE(alert->selectAction(action));
        clock.advanceSeconds(0.3);
        Dispatch::MainLoop::runUntilIdle();
    }

    // Declared first, so it is built before the window and the controller and outlives both.
    Testing::FakeClock clock;
    std::shared_ptr<UIKit::Window> window = UIKit::Window::create({ 0, 0, 400, 800 });
    std::shared_ptr<UIKit::ViewController> root = std::make_shared<UIKit::ViewController>();
};

TEST_F(Presenting, ConfirmCallsItsClosureOnceAndNeverCancels)
{
    auto config = AlertControllerPopupLocalizationConfig::initWithTitle("Reset?", std::nullopt);
    config->setConfirmButtonTitle("Reset");
    config->setCancelButtonTitle("Cancel");
    // Keeps the address of each action passed in, so one comparison checks both that the closure
    // ran once and that it received the chosen action.
    std::vector<UIKit::AlertAction*> confirmed;
    int cancelled = 0;
    auto alert = initWithAlertPopup(
        *config, [&](UIKit::AlertAction& action) { confirmed.push_back(&action); },
        [&](UIKit::AlertAction&) { ++cancelled; });
    choose(alert, alert->actions()[0]);
    EXPECT_EQ(confirmed, (std::vector<UIKit::AlertAction*> { alert->actions()[0].get() }));
    EXPECT_EQ(cancelled, 0);

    // Without closures the buttons do nothing.
    auto quiet = initWithAlertPopup(*config);
    choose(quiet, quiet->actions()[1]);
    // The alert leaves the screen after a choice even when the action has no closure to run.
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(Presenting, AddedActionsKeepTheirStyleAndPreference)
{
    auto alert = alertControllerWithPreferredStyle(UIKit::AlertControllerStyle::actionSheet);
    EXPECT_EQ(alert->preferredStyle(), UIKit::AlertControllerStyle::actionSheet);
    EXPECT_EQ(alert->title(), std::nullopt);
    EXPECT_EQ(alert->message(), std::nullopt);
    auto keep = addCancelAction(*alert, "Keep", true);
    // A missing title becomes an empty string on the action, whereas the alert's own title stays
    // absent.
    auto plain = addAction(*alert, std::nullopt, AlertActionStyle::default_, false);
    EXPECT_EQ(alert->preferredAction(), keep) << "an action not preferred leaves the preference alone";
    int destroyed = 0;
    auto destroy = addDestructiveAction(*alert, "Delete", true, [&](UIKit::AlertAction&) { ++destroyed; });
    EXPECT_EQ(alert->preferredAction(), destroy);
    EXPECT_EQ(plain->title(), "");
    EXPECT_EQ(destroy->style(), AlertActionStyle::destructive);
    EXPECT_EQ(alert->actions(), (std::vector<std::shared_ptr<UIKit::AlertAction>> { keep, plain, destroy }));
    choose(alert, plain);
    EXPECT_EQ(destroyed, 0) << "the plain action does nothing";
}

TEST(AlertControllerPopup, OffTheMainThreadTheInitialiserReportsAndGoesOn)
{
    Testing::MainActorReports reports;
    AlertControllerPopupLocalizationConfig config("Title", "Message");
    config.setCancelButtonTitle("Cancel");
    std::shared_ptr<UIKit::AlertController> alert;
    // Joining first makes the pointer written on the other thread safe to read here. The call is
    // reported once, yet the alert is still built with its single cancel action.
    std::thread([&] { alert = initWithAlertPopup(config); }).join();
    EXPECT_EQ(reports.count("QVFrameworkCoreUI/UIAlertController+Tools"), 1u);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->actions().size(), 1u);
}

TEST(AlertControllerPopupDeathTest, ThePlainInitialiserIsNotAvailable)
{
    auto found = Foundation::classFromString("QVAlertControllerPopupLocalizationConfig");
    ASSERT_TRUE(found.has_value());
    // The instance is created in a child process that is expected to die; the doubled backslashes
    // make the parentheses literal in the pattern.
    EXPECT_DEATH(found->createInstance(),
        "Fatal error: Use of unimplemented initializer 'init\\(\\)' for class "
        "'QVFrameworkCoreUI.AlertControllerPopupLocalizationConfig'");
}

} // namespace
