/*
 * Posts keyboard notifications and checks what the shared keyboard manager makes of them: the info
 * it derives, its visible state, the delegates it calls and the overlap it computes for a view. A
 * notification becomes a KeyboardManagerInfo, which the manager keeps and hands to its delegates
 * in the order they were added. The manager is one object for the whole process, so state carries
 * over between tests; the fixture hides the keyboard and resets the fake application after each of
 * its tests.
 */
#include "KeyboardTestSupport.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Testing/MainActorReports.h"
#include "Platform/UIKit/Views/Window.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace QVFrameworkCoreUI;
using CoreGraphics::Rect;
using Fakes::FakeApplication;

namespace {

// Keeps every action and info it is given. With a replacement set, it also changes the manager's
// info from inside the callback, after recording the one it received, to show what delegates later
// in the list get.
class RecordingDelegate : public KeyboardManagerDelegate {
public:
    void keyboardManager(KeyboardManager& manager, KeyBoardDisplayAction action,
        const std::shared_ptr<const KeyboardManagerInfo>& info) override
    {
        actions.push_back(action);
        infos.push_back(info);
        if (replacement)
            manager.setKeyboardInfo(replacement);
    }
    std::vector<KeyBoardDisplayAction> actions;
    std::vector<std::shared_ptr<const KeyboardManagerInfo>> infos;
    std::shared_ptr<const KeyboardManagerInfo> replacement;
};

class KeyboardManagerTest : public ::testing::Test {
protected:
    // The next test gets the same manager, so the keyboard is left hidden, with an info that
    // carries no user info. The reset also drops a window that a test gave the application.
    void TearDown() override
    {
        KeyboardTesting::post(UIKit::KeyboardDidHideNotification);
        FakeApplication::shared()->reset();
    }
    // A reference to the static pointer in the support header; the first fixture to be built may
    // be what makes the manager.
    const std::shared_ptr<KeyboardManager>& manager = KeyboardTesting::sharedManager();
};

TEST(KeyboardManagerInfo, DerivedValuesAndTheirFallbacks)
{
    struct Case {
        const char* name;
        std::map<std::string, std::any> userInfo;
        double duration;
        Rect endFrame;
        unsigned options;
        bool isLocal;
    };
    const Rect frame { 0, 500, 400, 300 };
    // Each value falls back on its own: a missing key, or one holding another type, leaves the
    // others untouched. Strings are not parsed, so "7" is no curve and "no" does not make the
    // keyboard foreign. The curve is shifted 16 bits into the options: 7 becomes 0x70000, and the
    // fallback 0x20000 is 2 shifted likewise.
    const Case cases[] = {
        { "complete", KeyboardTesting::userInfo(frame, 0.4, 7), 0.4, frame, 0x70000, true },
        { "empty", {}, 0.25, Rect::zero(), 0x20000, true },
        { "partial",
            { { UIKit::KeyboardFrameEndUserInfoKey, frame },
                { UIKit::KeyboardIsLocalUserInfoKey, Foundation::Number(false) } },
            0.25, frame, 0x20000, false },
        { "other types",
            { { UIKit::KeyboardAnimationCurveUserInfoKey, std::string("7") },
                { UIKit::KeyboardAnimationDurationUserInfoKey, std::string("1") },
                { UIKit::KeyboardFrameEndUserInfoKey, Foundation::Number(3) },
                { UIKit::KeyboardIsLocalUserInfoKey, std::string("no") } },
            0.25, Rect::zero(), 0x20000, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyboardManagerInfo info(
            { UIKit::KeyboardWillShowNotification, nullptr, c.userInfo }, KeyBoardDisplayAction::willShow);
        EXPECT_EQ(static_cast<unsigned>(info.animationOptions()), c.options);
        EXPECT_EQ(info.animationDuration(), c.duration);
        EXPECT_EQ(info.endFrame(), c.endFrame);
        EXPECT_EQ(info.isLocalKeyboard(), c.isLocal);
    }
    // The synthetic Info has every key, so no fallback applies.
    const KeyboardManagerInfo synthetic;
    EXPECT_EQ(synthetic.notification().name, UIKit::KeyboardDidHideNotification);
    EXPECT_EQ(synthetic.displayAction(), KeyBoardDisplayAction::didHide);
    EXPECT_EQ(static_cast<unsigned>(synthetic.animationOptions()), 0u);
    EXPECT_EQ(synthetic.animationDuration(), 0.0);
    EXPECT_EQ(synthetic.beginFrame(), Rect::zero());
    EXPECT_FALSE(synthetic.isLocalKeyboard());
}

// GoogleTest runs suites whose names end in DeathTest before the others, hence before the tests
// here that make the shared manager. The call dies in a child process, so this process still has
// none afterwards.
TEST(KeyboardManagerDeathTest, MakingTheSharedManagerWithoutAnApplicationStops)
{
    EXPECT_DEATH(KeyboardManager::shared(), "Fatal error");
}

TEST_F(KeyboardManagerTest, EventsUpdateTheStateAndReachLiveDelegatesInOrder)
{
    EXPECT_FALSE(manager->isKeyboardVisible());
    EXPECT_FALSE(manager->keyboardIsVisible());
    EXPECT_EQ(manager->keyboardFrame(), Rect::zero());

    auto first = std::make_shared<RecordingDelegate>();
    auto second = std::make_shared<RecordingDelegate>();
    auto released = std::make_shared<RecordingDelegate>();
    manager->add(first);
    manager->add(released);
    manager->add(second);
    // Its entry stays between the two live delegates, so the manager has to get past it to reach
    // the second.
    released.reset();
    // The first replaces the info: the second receives the replacement.
    first->replacement = std::make_shared<KeyboardManagerInfo>(
        Foundation::Notification { "replaced", nullptr, {} }, KeyBoardDisplayAction::didShow);

    // The action and the info travel separately. The second delegate gets the replacement info,
    // made with didShow, but the action it records is still willShow, that of the event.
    KeyboardTesting::post(
        UIKit::KeyboardWillShowNotification, KeyboardTesting::userInfo({ 0, 500, 400, 300 }));
    EXPECT_TRUE(manager->isKeyboardVisible());
    ASSERT_EQ(first->infos.size(), 1u);
    EXPECT_EQ(first->infos[0]->notification().name, UIKit::KeyboardWillShowNotification);
    ASSERT_EQ(second->infos.size(), 1u);
    EXPECT_EQ(second->infos[0], first->replacement);

    // Without a replacement, delegates get the very object the manager keeps, which the pointer
    // comparison below relies on.
    first->replacement = nullptr;
    KeyboardTesting::post(
        UIKit::KeyboardWillHideNotification, KeyboardTesting::userInfo({ 0, 800, 400, 300 }));
    EXPECT_FALSE(manager->isKeyboardVisible());
    EXPECT_FALSE(manager->keyboardIsVisible());
    EXPECT_EQ(second->actions,
        (std::vector<KeyBoardDisplayAction> {
            KeyBoardDisplayAction::willShow, KeyBoardDisplayAction::willHide }));
    EXPECT_EQ(second->infos[1], manager->keyboardInfo());
    // The manager outlives this test, so the delegates are taken out again.
    manager->remove(first.get());
    manager->remove(second.get());
}

TEST_F(KeyboardManagerTest, TheBottomOverlapInAViewsCoordinates)
{
    struct Case {
        const char* name;
        Rect keyboard; // screen coordinates
        Rect view; // in the window
        double overlap;
    };
    // The overlap is the view's height less the keyboard's top in the view's coordinates, 800 -
    // 500 = 300, and counts only while that top lies strictly inside the view. A top at or above
    // the view's top gives 0, so the fully covered view, where 500 - 600 = -100, gives 0 and not
    // its height.
    const Case cases[] = {
        { "partly covered", { 0, 500, 400, 300 }, { 0, 0, 400, 800 }, 300 },
        { "below the view", { 0, 900, 400, 300 }, { 0, 0, 400, 800 }, 0 },
        { "top at the view's top", { 0, 0, 400, 300 }, { 0, 0, 400, 800 }, 0 },
        { "zero rectangle", Rect::zero(), { 0, 0, 400, 800 }, 0 },
        // Converted: the keyboard's top is 100 below the view's top, so it covers 200 of 300.
        { "moved view", { 0, 500, 400, 300 }, { 0, 400, 400, 300 }, 200 },
        { "fully covered", { 0, 500, 400, 300 }, { 0, 600, 400, 100 }, 0 },
    };
    auto window = UIKit::Window::create({ 0, 0, 400, 800 });
    // The manager converts through the application's window. This one starts at the origin, so
    // screen and window coordinates agree, and only the view's own position shifts the result.
    FakeApplication::shared()->setWindow(window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = UIKit::View::create(c.view);
        window->addSubview(view);
        KeyboardTesting::post(UIKit::KeyboardDidShowNotification, KeyboardTesting::userInfo(c.keyboard));
        EXPECT_EQ(manager->keyboardBottomOverlap(*view), c.overlap);
        view->removeFromSuperview();
    }
    // Without a window the end frame stays in screen coordinates.
    FakeApplication::shared()->setWindow(nullptr);
    auto moved = UIKit::View::create({ 0, 400, 400, 300 });
    window->addSubview(moved);
    EXPECT_EQ(manager->keyboardFrame(*moved), (Rect { 0, 500, 400, 300 }));
}

TEST(KeyboardManagerRuntime, TheClassIsReachableByName)
{
    KeyboardTesting::sharedManager();
    // Making a manager needs an application, so the instance is created while the fake one is in
    // place.
    auto made = Fakes::withApplication(FakeApplication::shared(),
        [] { return Foundation::classFromString("KeyboardManager")->createInstance(); });
    EXPECT_NE(std::dynamic_pointer_cast<KeyboardManager>(made), nullptr);
}

TEST_F(KeyboardManagerTest, EachHandlerReportsANotificationPostedOffTheMainThreadAndGoesOn)
{
    struct Case {
        const char* name;
        bool visible;
    };
    // The order matters: each case starts from the state the one before it left, so the first
    // switches the keyboard to visible and the third switches it back.
    const Case cases[] = {
        { UIKit::KeyboardWillShowNotification, true },
        { UIKit::KeyboardDidShowNotification, true },
        { UIKit::KeyboardWillHideNotification, false },
        { UIKit::KeyboardDidHideNotification, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::MainActorReports reports;
        // Joined at once, so the thread is finished before the reports and the manager's state are
        // read here.
        std::thread([&] {
            KeyboardTesting::post(c.name, KeyboardTesting::userInfo({ 0, 500, 400, 300 }));
        }).join();
        EXPECT_EQ(reports.count("QVFrameworkCoreUI/KeyboardManager"), 1U);
        EXPECT_EQ(manager->isKeyboardVisible(), c.visible) << "it goes on";
        reports.clear();
        KeyboardTesting::post(c.name, KeyboardTesting::userInfo({ 0, 500, 400, 300 }));
        EXPECT_EQ(reports.count(), 0U) << "on the main thread nothing is reported";
    }
}

} // namespace
