/*
 * Exercises tap recognizers and navigation controllers through their public calls. Taps come
 * either from setting the gesture state directly or from a touch sent through a window, and the
 * actions leave a log or a count to compare. The navigation tests push a small controller whose
 * status bar answer differs from the default, so it shows which controller was asked. They then
 * send controllers through a keyed archive and back, comparing the class and the bar state of the
 * copy with the original.
 */
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/UIKit/Views/Window.h"
#include "QVFrameworkCoreUI/Controls/NavigationController.h"
#include "QVFrameworkCoreUI/Controls/TapRecognizer.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using namespace QVFrameworkCoreUI;
using UIKit::GestureRecognizerState;

namespace {

// Going back to possible makes the next call a new change to ended, so repeated calls count as
// separate taps.
void tap(UIKit::GestureRecognizer& recognizer)
{
    recognizer.setState(GestureRecognizerState::ended);
    recognizer.setState(GestureRecognizerState::possible);
}

TEST(TapRecognizer, ActionsRunInOrderOverTheListAsTheTapFoundIt)
{
    std::vector<std::string> log;
    // This action is the first entry and the add below makes it two. The first tap therefore sees
    // size 2 and appends "late"; the second sees 3 and does not append again.
    auto recognizer = TapRecognizer::create([&](TapRecognizer& r) {
        log.push_back("first");
        // Added during a tap: runs from the next tap on.
        if (r.actions().size() == 2)
            r.add([&](TapRecognizer&) { log.push_back("late"); });
    });
    recognizer->add([&](TapRecognizer&) { log.push_back("second"); });
    tap(*recognizer);
    EXPECT_EQ(log, (std::vector<std::string> { "first", "second" }));
    tap(*recognizer);
    EXPECT_EQ(log, (std::vector<std::string> { "first", "second", "first", "second", "late" }));
    recognizer->removeAllActions();
    tap(*recognizer);
    // The two taps before the removal logged 2 + 3 = 5 entries, so an unchanged size means the
    // third tap ran nothing.
    EXPECT_EQ(log.size(), 5u);
}

TEST(TapRecognizer, AddingTwiceToAViewGivesTwoRecognizersThatATouchFires)
{
    auto window = UIKit::Window::create({ 0, 0, 100, 100 });
    window->makeKeyAndVisible();
    auto view = UIKit::View::create({ 0, 0, 100, 100 });
    window->addSubview(view);
    int first = 0;
    int second = 0;
    auto a = addTapRecognizer(*view, [&](TapRecognizer&) { ++first; });
    auto b = addTapRecognizer(*view, [&](TapRecognizer&) { ++second; });
    EXPECT_NE(a, b);
    EXPECT_EQ(view->gestureRecognizers().size(), 2u);
    // One touch: the first to recognise makes the other fail.
    UIKit::TouchSequence touch(window);
    // The point lies inside the 100 x 100 view, so both recognizers are candidates for the same
    // touch.
    touch.began({ 50, 50 });
    touch.ended();
    // The sum is checked, not one counter, so the test does not depend on which recognizer wins.
    EXPECT_EQ(first + second, 1);
}

// Answers none, which differs from the slide of an empty navigation controller, so a test can tell
// whose answer came back.
class StatusBarController : public UIKit::ViewController {
public:
    UIKit::StatusBarAnimation preferredStatusBarUpdateAnimation() const override
    {
        return UIKit::StatusBarAnimation::none;
    }
};

TEST(NavigationController, TheTopControllerDecidesTheStatusBar)
{
    auto navigation = NavigationController::create();
    EXPECT_EQ(navigation->preferredStatusBarUpdateAnimation(), UIKit::StatusBarAnimation::slide);
    EXPECT_EQ(navigation->childForStatusBarStyle(), nullptr);
    EXPECT_EQ(navigation->childForStatusBarHidden(), nullptr);
    auto top = std::make_shared<StatusBarController>();
    navigation->pushViewController(top, false);
    EXPECT_EQ(navigation->preferredStatusBarUpdateAnimation(), UIKit::StatusBarAnimation::none);
    EXPECT_EQ(navigation->childForStatusBarStyle(), top);
    EXPECT_EQ(navigation->childForStatusBarHidden(), top);

    // The registered name is not the C++ class name. The cast gives null if the name leads to some
    // other class.
    auto byName = Foundation::classFromString("QVNavigationController");
    ASSERT_TRUE(byName.has_value());
    EXPECT_NE(std::dynamic_pointer_cast<NavigationController>(byName->createInstance()), nullptr);
}

// Both classes are in the archive class registry, so a safe unarchiving with no type mapping builds
// them, each as its own class with the bar's state kept.
TEST(NavigationController, MadeFromAnArchive)
{
    struct Case {
        const char* name;
        std::shared_ptr<UIKit::NavigationController> original;
        std::string archivedName;
        // The first class is tried with both values, so a copy that came back with a fixed bar
        // state would fail one of its cases.
        bool barHidden;
    };
    const Case cases[] = {
        { "QV, bar hidden", NavigationController::create(), "QVNavigationController", true },
        { "QV, bar shown", NavigationController::create(), "QVNavigationController", false },
        { "platform", UIKit::NavigationController::create(), "UINavigationController", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.original->setNavigationBarHidden(c.barHidden, false);
        // Gives the original a non-empty stack, so the empty one in the copy shows that archiving
        // dropped it.
        c.original->pushViewController(std::make_shared<StatusBarController>(), false);
        EXPECT_EQ(c.original->classForCoder().name, c.archivedName);

        auto data = Foundation::KeyedArchiver::archivedData(c.original);
        auto copy
            = Foundation::KeyedUnarchiver::safeUnarchivedObjectOfClass<UIKit::NavigationController>(data);
        ASSERT_NE(copy, nullptr);
        // typeid on a reference to a polymorphic object gives its dynamic type, so the check tells
        // the derived class from the platform one although both references have the base type.
        const UIKit::NavigationController& read = *copy;
        const UIKit::NavigationController& written = *c.original;
        EXPECT_EQ(typeid(read), typeid(written));
        EXPECT_EQ(copy->isNavigationBarHidden(), c.barHidden);
        EXPECT_TRUE(copy->viewControllers().empty()) << "controllers are not archived";
    }

    auto data = Foundation::KeyedArchiver::archivedData(NavigationController::create());
    auto copy = Foundation::KeyedUnarchiver::safeUnarchivedObjectOfClass<NavigationController>(data);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->preferredStatusBarUpdateAnimation(), UIKit::StatusBarAnimation::slide);
    auto top = std::make_shared<StatusBarController>();
    // The copy must still behave like its class: slide while empty, then the answer of the pushed
    // controller.
    copy->pushViewController(top, false);
    EXPECT_EQ(copy->preferredStatusBarUpdateAnimation(), UIKit::StatusBarAnimation::none);
    EXPECT_EQ(copy->childForStatusBarStyle(), top);
}

} // namespace
