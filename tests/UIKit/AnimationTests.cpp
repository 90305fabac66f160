/*
 * Drives view animations with a fake clock and compares three things: the view's own values, which
 * change at once, the layer's presentation values, which follow the clock, and the completions,
 * which the fixture collects in order as finished or not. Moving the clock is enough to deliver
 * the completion of an animation that runs out. One that is removed, or had nothing to animate,
 * reports only once the main loop runs.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/QuartzCore/Transaction.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/UIKit/Views/View.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using CoreGraphics::Point;
using CoreGraphics::Rect;

namespace {

class Animations : public ::testing::Test {
protected:
    // Work still queued may hold a completion that writes to this fixture, so it is run while the
    // members exist.
    void TearDown() override { Dispatch::MainLoop::runUntilIdle(); }
    // Declared before the view, so the fake time is in place when the view is created and outlasts
    // it.
    Testing::FakeClock clock;
    std::shared_ptr<UIKit::View> view = UIKit::View::create({ 0, 0, 100, 100 });
    std::vector<bool> completions;
    // The callback keeps a bare pointer to the fixture and must not run after it is gone.
    std::function<void(bool)> complete()
    {
        return [this](bool finished) { completions.push_back(finished); };
    }
};

TEST_F(Animations, ModelValuesAtOncePresentationOverTimeCompletionAtTheEnd)
{
    UIKit::View::animate(
        1.0, 0, UIKit::ViewAnimationOptions::curveLinear,
        [&] {
            view->setCenter({ 150, 50 });
            view->setAlpha(0);
        },
        complete());
    EXPECT_EQ(view->center(), (Point { 150, 50 }));
    EXPECT_EQ(view->alpha(), 0);
    auto keys = view->layer()->animationKeys();
    EXPECT_EQ(keys, (std::vector<std::string> { "position", "opacity" }));

    // The centre starts at 50, half of the 100 wide frame. Linear over one second towards 150, it
    // shows 100 after half a second.
    EXPECT_EQ(view->layer()->presentation().position, (Point { 50, 50 }));
    clock.advanceSeconds(0.5);
    EXPECT_EQ(view->layer()->presentation().position, (Point { 100, 50 }));
    EXPECT_DOUBLE_EQ(view->layer()->presentation().opacity, 0.5);
    EXPECT_TRUE(completions.empty());
    // Now at 0.99 s, just short of the end; the next step reaches 1.01 s.
    clock.advanceSeconds(0.49);
    EXPECT_TRUE(completions.empty());
    clock.advanceSeconds(0.02);
    EXPECT_EQ(completions, (std::vector<bool> { true }));
    EXPECT_TRUE(view->layer()->animationKeys().empty());
    EXPECT_EQ(view->layer()->presentation().position, (Point { 150, 50 }));
}

TEST_F(Animations, RemovalEndsThemUnfinishedAndRepeatingOnesNeverComplete)
{
    UIKit::View::animate(
        1.0,
        [&] {
            view->setFrame({ 0, 0, 200, 100 });
        },
        complete());
    clock.advanceSeconds(0.2);
    view->layer()->removeAllAnimations();
    EXPECT_TRUE(completions.empty()) << "told later, as on the platform";
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(completions, (std::vector<bool> { false }));
    // Passes the time at which the animation would have ended, to show that its completion is not
    // called a second time.
    clock.advanceSeconds(2);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_EQ(view->frame(), (Rect { 0, 0, 200, 100 }));

    completions.clear();
    UIKit::View::animate(
        0.5, 0, UIKit::ViewAnimationOptions::repeat | UIKit::ViewAnimationOptions::autoreverse,
        [&] { view->setAlpha(0.2); }, complete());
    // Twenty times the duration, yet a repeating animation has neither completed nor left the
    // layer. Only the removal below ends it, as unfinished.
    clock.advanceSeconds(10);
    EXPECT_TRUE(completions.empty());
    EXPECT_FALSE(view->layer()->animationKeys().empty());
    view->layer()->removeAnimation("opacity");
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(completions, (std::vector<bool> { false }));
}

TEST_F(Animations, NoChangeNoDurationAndReplacedAnimations)
{
    struct Case {
        const char* name;
        double duration;
        bool changes;
    };
    const Case cases[] = { { "nothing changed", 1, false }, { "no duration", 0, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        completions.clear();
        UIKit::View::animate(
            c.duration,
            [&] {
                // Halving gives a new value whatever the alpha was, unless it is zero, so this
                // case differs from the other by a real change.
                if (c.changes)
                    view->setAlpha(view->alpha() / 2);
            },
            complete());
        EXPECT_TRUE(view->layer()->animationKeys().empty());
        EXPECT_TRUE(completions.empty()) << "never inside animate";
        Dispatch::MainLoop::runUntilIdle();
        EXPECT_EQ(completions, (std::vector<bool> { true }));
    }

    // A second animation of a property takes over from where the first shows it, which stops unfinished.
    completions.clear();
    UIKit::View::animate(
        1, 0, UIKit::ViewAnimationOptions::curveLinear,
        [&] {
            view->setCenter({ 150, 50 });
        },
        complete());
    clock.advanceSeconds(0.5);
    UIKit::View::animate(
        1, 0, UIKit::ViewAnimationOptions::curveLinear,
        [&] {
            view->setCenter({ 50, 50 });
        },
        complete());
    // The first animation was halfway from 50 to 150, so the second starts at 100 and not at the
    // model value 150. Its start makes no visible jump.
    EXPECT_EQ(view->layer()->presentation().position, (Point { 100, 50 }));
    clock.advanceSeconds(1.01);
    // The replaced animation reports first, as unfinished, then the one that ran its full second.
    EXPECT_EQ(completions, (std::vector<bool> { false, true }));

    // Delay: the from-value shows until it starts.
    completions.clear();
    UIKit::View::animate(
        1, 1, UIKit::ViewAnimationOptions::curveLinear,
        [&] {
            view->setCenter({ 150, 50 });
        },
        complete());
    // With one second of delay and one of duration, 0.9 s is still inside the delay. The next step
    // comes to 2.1 s, past the end at 2 s.
    clock.advanceSeconds(0.9);
    EXPECT_EQ(view->layer()->presentation().position, (Point { 50, 50 }));
    clock.advanceSeconds(1.2);
    EXPECT_EQ(completions, (std::vector<bool> { true }));

    // The alpha was left at one half by the case without duration, so this is a real change that
    // still adds no animation.
    UIKit::View::performWithoutAnimation([&] { view->setAlpha(1); });
    EXPECT_TRUE(view->layer()->animationKeys().empty());
}

TEST(TimingFunctions, EaseCurvesStartAndEndLikeLinearAndBendBetween)
{
    using QuartzCore::TimingFunction;
    for (auto function : { TimingFunction::linear, TimingFunction::easeIn, TimingFunction::easeOut,
             TimingFunction::easeInOut }) {
        EXPECT_NEAR(QuartzCore::timingProgress(function, 0), 0, 1e-9);
        EXPECT_NEAR(QuartzCore::timingProgress(function, 1), 1, 1e-9);
    }
    // At a quarter of the time, easing in lags behind linear and easing out runs ahead. Easing in
    // and out is symmetric and meets linear at the middle.
    EXPECT_LT(QuartzCore::timingProgress(TimingFunction::easeIn, 0.25), 0.25);
    EXPECT_GT(QuartzCore::timingProgress(TimingFunction::easeOut, 0.25), 0.25);
    EXPECT_NEAR(QuartzCore::timingProgress(TimingFunction::easeInOut, 0.5), 0.5, 1e-6);
}

} // namespace
