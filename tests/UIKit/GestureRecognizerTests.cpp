/*
 * Sends made-up touches through a window and checks which states the gesture recognizers report to
 * their actions. The fixture's touch sequence delivers began, moved, ended and cancelled to the
 * recognizers of the view that is hit and of its superviews, and a fake clock supplies the time
 * that long presses and pan velocities depend on. Actions write the state at the moment of each
 * call into a vector, so the tests compare whole sequences. The delegate classes decide whether a
 * recognizer may begin and whether two may share a touch.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/UIKit/Input/GestureRecognizer.h"
#include "Platform/UIKit/Views/Window.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using State = UIKit::GestureRecognizerState;
using CoreGraphics::Point;

namespace {

// A window with one view at (100, 100, 200, 200) and a recorder of every action's state.
class Gestures : public ::testing::Test {
protected:
    void SetUp() override
    {
        window->addSubview(view);
        window->makeKeyAndVisible();
    }
    UIKit::GestureRecognizer::Action record(std::vector<State>& into)
    {
        // The action keeps a reference to the vector, so the vector must live as long as the
        // recognizer can still call the action. The state is copied at the call, because the
        // recognizer goes back to possible afterwards.
        return [&into](UIKit::GestureRecognizer& recognizer) { into.push_back(recognizer.state()); };
    }

    Testing::FakeClock clock;
    std::shared_ptr<UIKit::Window> window = UIKit::Window::create({ 0, 0, 400, 400 });
    std::shared_ptr<UIKit::View> view = UIKit::View::create({ 100, 100, 200, 200 });
    // Built from window, so it must be declared after it.
    UIKit::TouchSequence touch { window };
};

class Target {
public:
    // A null view asks for the location in window coordinates.
    void tapped(UIKit::GestureRecognizer& recognizer) { locations.push_back(recognizer.location(nullptr)); }
    std::vector<Point> locations;
};

TEST_F(Gestures, ATapRecognisesOnLiftAndAMovedTouchFails)
{
    std::vector<State> states;
    auto tap = UIKit::TapGestureRecognizer::create(record(states));
    auto target = std::make_shared<Target>();
    tap->addTarget(target, &Target::tapped);
    view->addGestureRecognizer(tap);
    EXPECT_EQ(tap->view(), view);

    touch.began({ 150, 150 });
    EXPECT_EQ(touch.view(), view);
    EXPECT_TRUE(states.empty());
    touch.ended();
    EXPECT_EQ(states, (std::vector<State> { State::ended }));
    EXPECT_EQ(target->locations, (std::vector<Point> { { 150, 150 } }));
    EXPECT_EQ(tap->state(), State::possible) << "reset after the sequence";
    // The last location can still be read after the reset. The view starts at (100, 100), so (150,
    // 150) in the window is (50, 50) in the view.
    EXPECT_EQ(tap->location(view.get()), (Point { 50, 50 }));

    touch.began({ 150, 150 });
    touch.moved({ 170, 150 });
    touch.ended();
    EXPECT_EQ(states.size(), 1u) << "a touch that moved 20 points is no tap";

    // Outside the view: its recognizer never hears of it. A dead target is skipped.
    target.reset();
    touch.began({ 10, 10 });
    touch.ended();
    EXPECT_EQ(states.size(), 1u);

    // From here each tap needs two touches, the second carrying the tap count 2. Only its lift
    // sends the action, so one state is added, and the target released above is skipped on the
    // way.
    tap->setNumberOfTapsRequired(2);
    touch.began({ 150, 150 });
    touch.ended();
    touch.began({ 150, 150 }, 2);
    touch.ended();
    EXPECT_EQ(states.size(), 2u) << "the second tap of a double tap";
}

TEST_F(Gestures, ALongPressSendsBeganChangedAndEndedOnTheClock)
{
    std::vector<State> states;
    auto press = UIKit::LongPressGestureRecognizer::create(record(states));
    view->addGestureRecognizer(press);

    touch.began({ 150, 150 });
    // Together with the next step this makes 0.5 seconds: nothing is sent just before that time,
    // and the press begins when it is reached without any new touch event.
    clock.advanceSeconds(0.49);
    EXPECT_TRUE(states.empty());
    clock.advanceSeconds(0.01);
    EXPECT_EQ(states, (std::vector<State> { State::began }));
    touch.moved({ 200, 220 }); // far: once it began, moves are changes
    touch.moved({ 210, 220 });
    touch.ended();
    EXPECT_EQ(states, (std::vector<State> { State::began, State::changed, State::changed, State::ended }));

    // Lifted early, or moved away before it began: it fails, and a stale timer does nothing.
    states.clear();
    touch.began({ 150, 150 });
    touch.ended();
    touch.began({ 150, 150 });
    touch.moved({ 170, 150 });
    // The second is advanced past the times of both touches, the one lifted and the one moved, so
    // a timer left over from either would show up as a state.
    clock.advanceSeconds(1);
    touch.ended();
    EXPECT_TRUE(states.empty());

    touch.began({ 150, 150 });
    clock.advanceSeconds(0.5);
    // A press that has begun reports its cancelling; the ones above, which had not begun, ended
    // without a word.
    touch.cancelled();
    EXPECT_EQ(states, (std::vector<State> { State::began, State::cancelled }));
}

TEST_F(Gestures, APanReportsTranslationAndVelocity)
{
    std::vector<State> states;
    std::vector<Point> translations;
    auto pan = UIKit::PanGestureRecognizer::create([&](UIKit::GestureRecognizer& recognizer) {
        states.push_back(recognizer.state());
        // The cast is sound because this action is given only to the pan created here.
        translations.push_back(static_cast<UIKit::PanGestureRecognizer&>(recognizer).translation(view.get()));
    });
    view->addGestureRecognizer(pan);

    touch.began({ 150, 150 });
    touch.moved({ 155, 150 });
    EXPECT_TRUE(states.empty()) << "5 points is not yet a pan";
    clock.advanceSeconds(0.1);
    touch.moved({ 170, 160 });
    EXPECT_EQ(pan->state(), State::began);
    clock.advanceSeconds(0.1);
    touch.moved({ 180, 180 });
    // From (170, 160) to (180, 180) in 0.1 seconds is 10 and 20 points, or 100 and 200 a second.
    EXPECT_EQ(pan->velocity(nullptr), (Point { 100, 200 }));
    touch.ended();
    EXPECT_EQ(states, (std::vector<State> { State::began, State::changed, State::ended }));
    // Translations count from where the touch came down, (150, 150), and not from where the pan
    // began. The lift repeats the last one.
    EXPECT_EQ(translations, (std::vector<Point> { { 20, 10 }, { 30, 30 }, { 30, 30 } }));

    states.clear();
    touch.began({ 150, 150 });
    touch.moved({ 170, 150 });
    // Sets the zero point to the touch's present place, x 170, without sending the action, so the
    // move to 175 gives 5 and not 25.
    pan->setTranslation({ 0, 0 }, nullptr);
    touch.moved({ 175, 150 });
    EXPECT_EQ(pan->translation(nullptr), (Point { 5, 0 }));
    // Switching off a pan that is under way cancels it at once, before the touch is lifted.
    pan->setEnabled(false);
    EXPECT_EQ(states, (std::vector<State> { State::began, State::changed, State::cancelled }));
    touch.ended();
    pan->setEnabled(true);
}

class Simultaneous final : public UIKit::GestureRecognizerDelegate {
public:
    bool allow = false;
    bool gestureRecognizerShouldRecognizeSimultaneously(
        UIKit::GestureRecognizer&, UIKit::GestureRecognizer&) override
    {
        return allow;
    }
};

TEST_F(Gestures, TwoRecognizersShareATouchOnlyWhenTheDelegateAllows)
{
    std::vector<State> pans;
    std::vector<State> presses;
    auto pan = UIKit::PanGestureRecognizer::create(record(pans));
    auto press = UIKit::LongPressGestureRecognizer::create(record(presses));
    // Allows far more than the 20 to 30 points moved below, so movement cannot make the press fail
    // and only the pan can keep it from beginning.
    press->setAllowableMovement(1000);
    auto delegate = std::make_shared<Simultaneous>();
    press->setDelegate(delegate);
    view->addGestureRecognizer(pan);
    window->addGestureRecognizer(press); // on the superview: it sees the same touch

    struct Case {
        bool allow;
        std::vector<State> pans;
        std::vector<State> presses;
    };
    // The pan runs the same way in both cases. The press reports nothing when sharing is refused;
    // when it is allowed, it begins on the clock, changes with the move to x 180 and ends with the
    // lift.
    const Case cases[] = {
        { false, { State::began, State::changed, State::ended }, {} },
        { true, { State::began, State::changed, State::ended },
            { State::began, State::changed, State::ended } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.allow);
        delegate->allow = c.allow;
        pans.clear();
        presses.clear();
        touch.began({ 150, 150 });
        touch.moved({ 170, 150 }); // the pan begins first
        clock.advanceSeconds(0.5); // the press's time comes
        touch.moved({ 180, 150 });
        touch.ended();
        EXPECT_EQ(pans, c.pans);
        EXPECT_EQ(presses, c.presses);
        // The press is ready for the next touch even if it was kept from beginning.
        EXPECT_EQ(press->state(), State::possible);
    }
}

class Refusing final : public UIKit::GestureRecognizerDelegate {
public:
    bool gestureRecognizerShouldBegin(UIKit::GestureRecognizer&) override { return false; }
};

TEST_F(Gestures, ADelegateCanStopABeginningAndAnotherViewTakesTheRecognizer)
{
    std::vector<State> states;
    auto tap = UIKit::TapGestureRecognizer::create(record(states));
    auto refusing = std::make_shared<Refusing>();
    tap->setDelegate(refusing);
    view->addGestureRecognizer(tap);
    touch.began({ 150, 150 });
    touch.ended();
    EXPECT_TRUE(states.empty());

    // Without a delegate nothing refuses the beginning, so the tap below is recognised.
    tap->setDelegate({});
    auto other = UIKit::View::create({ 0, 0, 50, 50 });
    window->addSubview(other);
    // A recognizer belongs to one view at a time, so adding it here takes it from the first view.
    other->addGestureRecognizer(tap);
    EXPECT_TRUE(view->gestureRecognizers().empty());
    EXPECT_EQ(tap->view(), other);
    touch.began({ 10, 10 });
    touch.ended();
    EXPECT_EQ(states, (std::vector<State> { State::ended }));
}

} // namespace
