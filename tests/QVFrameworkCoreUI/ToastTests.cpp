/*
 * Checks how a toast is sized, placed, shown and removed, with a fake clock in place of real
 * waiting. The first two tests work on settings alone, without a view. The rest share a fixture
 * whose container fills a 375 x 667 window: a call to show puts a wrapper view into that
 * container, clock steps drive the fade-in, the stay and the fade-out, and the checks read the
 * model alpha, the presentation opacity and the superview. Clock steps add up within a test, so
 * changing one of them moves the checks after it.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/UIKit/Input/GestureRecognizer.h"
#include "Platform/UIKit/Views/Window.h"
#include "QVFrameworkCoreUI/Controls/Toast.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using CoreGraphics::Point;
using CoreGraphics::Rect;
using QVFrameworkCoreUI::Toast;
using QVFrameworkCoreUI::ToastSettings;
using Position = ToastSettings::ToastPosition;

namespace {

// Each coordinate is the centre without a margin plus the sum of both insets on its axis. For x,
// 187.5 + 7 + 13 = 207.5, which ends as 208. The bottom position gains 5 + 11 as well, so a margin
// moves it down from 637 to 653 and not up.
TEST(ToastPlacement, EveryPositionAndMarginAddsBothInsetsOfAnAxis)
{
    struct Case {
        Position position;
        UIKit::EdgeInsets margin;
        Point centre;
    };
    const UIKit::EdgeInsets margin { 5, 7, 11, 13 };
    // Without a margin, top is half the bubble height plus 10, so 20 + 10 = 30, and bottom mirrors
    // it with 667 - 30 = 637. The two cast values expect the same centres as the center rows.
    const Case cases[] = {
        { Position::center, {}, { 188, 334 } },
        { Position::top, {}, { 188, 30 } },
        { Position::bottom, {}, { 188, 637 } },
        { Position::center, margin, { 208, 350 } },
        { Position::top, margin, { 208, 46 } },
        { Position::bottom, margin, { 208, 653 } },
        { static_cast<Position>(7), {}, { 188, 334 } },
        { static_cast<Position>(-1), margin, { 208, 350 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        ToastSettings settings;
        settings.setPosition(c.position);
        EXPECT_EQ(Toast::placement(settings, { 0, 0, 375, 667 }, 40, c.margin), c.centre);
    }
}

TEST(ToastSettings, PercentagesAreClampedToZeroToOne)
{
    // The settings can also be made by their runtime class name; the cast gives null if that name
    // yields another type.
    EXPECT_NE(std::dynamic_pointer_cast<ToastSettings>(
                  Foundation::classFromString("QVToastSettings")->createInstance()),
        nullptr);
    struct Case {
        CoreGraphics::Float written;
        CoreGraphics::Float read;
    };
    // NaN has its own row because ordered comparisons with it are false, so a clamp could let it
    // through depending on how it is written.
    const Case cases[] = { { 1.5, 1 }, { -0.2, 0 }, { 0.5, 0.5 }, { 0, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        ToastSettings settings;
        settings.setMaxWidthPercentage(c.written);
        settings.setMaxHeightPercentage(c.written);
        EXPECT_EQ(settings.maxWidthPercentage(), c.read);
        EXPECT_EQ(settings.maxHeightPercentage(), c.read);
    }
}

class Toasts : public ::testing::Test {
protected:
    void SetUp() override
    {
        window->addSubview(container);
        window->makeKeyAndVisible();
    }
    // Runs queued main loop work while the clock and the views still exist, since gtest calls
    // TearDown before it destroys the fixture.
    void TearDown() override { Dispatch::MainLoop::runUntilIdle(); }
    // Declared first, so it is built before the window and the container and destroyed after them.
    Testing::FakeClock clock;
    std::shared_ptr<UIKit::Window> window = UIKit::Window::create({ 0, 0, 375, 667 });
    std::shared_ptr<UIKit::View> container = UIKit::View::create({ 0, 0, 375, 667 });
};

TEST_F(Toasts, TheBubbleWrapsTheMeasuredLabelInItsPaddings)
{
    auto toast = Toast::create("Copied to the clipboard", ToastSettings::create());
    auto bubble = toast->makeToastView(*container);
    ASSERT_NE(bubble, nullptr);
    auto label = toast->messageLabel();
    // 300 x 533.6 is 0.8 of the container on each axis, the limit that the default settings give
    // the label.
    auto fitting = label->sizeThatFits({ 300, 533.6 });
    EXPECT_GT(fitting.width, 100);
    // The paddings are 10 on each side, so the label starts at 10, 10 and the bubble is 20 larger
    // than the label on both axes.
    EXPECT_EQ(label->frame(), (Rect { 10, 10, fitting.width, fitting.height }));
    EXPECT_EQ(bubble->frame(), (Rect { 0, 0, fitting.width + 20, fitting.height + 20 }));
    EXPECT_EQ(label->superview(), bubble);
    EXPECT_EQ(bubble->alpha(), 0);
    EXPECT_EQ(bubble->layer()->cornerRadius(), 10);

    auto settings = ToastSettings::create();
    settings->setMaxWidthPercentage(0);
    settings->setMaxHeightPercentage(-1);
    auto tiny = Toast::create("x", settings)->makeToastView(*container);
    EXPECT_EQ(tiny->frame(), (Rect { 0, 0, 20, 20 })) << "a 0 x 0 label gives 2 hp x 2 vp";
}

TEST_F(Toasts, WithTheDefaultsItFadesOutAtOnePointThreeAndIsGoneAtOnePointSix)
{
    // Held weakly so that the test adds no owner, while the bubble is held strongly so that its
    // superview can still be read after its removal.
    std::weak_ptr<Toast> weak;
    std::shared_ptr<UIKit::View> bubble;
    {
        auto toast = Toast::create("Saved", ToastSettings::create());
        toast->show(container);
        weak = toast;
        bubble = toast->wrapperView();
    }
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(weak.expired()) << "a shown toast keeps itself";
    EXPECT_EQ(bubble->superview(), container);
    EXPECT_EQ(bubble->center(), (Point { 188, std::ceil(333.5) }));
    EXPECT_EQ(bubble->layer()->presentation().opacity, 0);
    clock.advanceSeconds(0.15);
    EXPECT_NEAR(bubble->layer()->presentation().opacity, 0.5, 0.2);
    // The fade-in takes 0.3 s and the stay 1 s, so the fade-out starts at 1.3 and ends at 1.6. The
    // checks stand 0.01 s on either side of both moments.
    clock.advanceSeconds(1.14); // 1.29
    EXPECT_EQ(bubble->alpha(), 1);
    clock.advanceSeconds(0.02); // 1.31
    EXPECT_EQ(bubble->alpha(), 0) << "the fade-out began";
    EXPECT_EQ(bubble->superview(), container);
    clock.advanceSeconds(0.28); // 1.59
    EXPECT_EQ(bubble->superview(), container);
    clock.advanceSeconds(0.02); // 1.61
    EXPECT_EQ(bubble->superview(), nullptr);
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_TRUE(weak.expired()) << "nothing keeps it once it is gone";
}

TEST_F(Toasts, ATapHidesItAtOnceAndTheTimerLaterChangesNothing)
{
    auto toast = Toast::create("Saved", ToastSettings::create());
    toast->show(container);
    auto bubble = toast->wrapperView();
    clock.advanceSeconds(0.1);
    UIKit::TouchSequence touch { window };
    // The middle of the bubble, touched while it is still fading in.
    touch.began({ 188, 334 });
    touch.ended();
    EXPECT_EQ(bubble->alpha(), 0);
    clock.advanceSeconds(0.31);
    EXPECT_EQ(bubble->superview(), nullptr);
    // Carries the clock past 1.3 s, where the stay would have ended without the tap.
    clock.advanceSeconds(2);
    EXPECT_EQ(bubble->superview(), nullptr);
    EXPECT_TRUE(container->subviews().empty());
}

TEST_F(Toasts, AnEmptyMessageShowsNothingAndACallersViewShowsAsItIs)
{
    auto empty = Toast::create("", ToastSettings::create());
    EXPECT_EQ(empty->makeToastView(*container), nullptr);
    // The container is recorded although nothing is added to it, and the same toast can still show
    // a caller's view afterwards.
    empty->show(container, UIKit::EdgeInsets { 1, 2, 3, 4 });
    EXPECT_EQ(empty->wrapperView(), nullptr);
    EXPECT_EQ(empty->containerView(), container);
    EXPECT_TRUE(container->subviews().empty());

    auto custom = UIKit::View::create({ 0, 0, 100, 50 });
    empty->show(container, custom);
    EXPECT_EQ(empty->wrapperView(), custom);
    EXPECT_EQ(custom->center(), (Point { 188, 334 }));
    EXPECT_EQ(custom->layer()->presentation().opacity, 1) << "an opaque view is seen at once";
    clock.advanceSeconds(1.61);
    EXPECT_EQ(custom->superview(), nullptr);
}

TEST_F(Toasts, ShownAgainWhileItShowsItRestartsItsTimeAndLeavesNoBubbleBehind)
{
    struct Case {
        const char* name;
        double againAt; // seconds after the first show
        bool callersView; // the same caller's view both times, else the message bubble
    };
    // A bubble fades in until 0.3, stays until 1.3 and fades out until 1.6. An opaque caller's
    // view skips the fade-in, so its phases come 0.3 s earlier and 1.15 already lies in its
    // fade-out.
    const Case cases[] = {
        { "during the fade-in", 0.1, false }, { "while it stays", 1.0, false },
        { "during the fade-out", 1.45, false }, { "a caller's view while it stays", 1.0, true },
        { "a caller's view during the fade-out", 1.15, true }, // opaque: its fade-out begins at 1.0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::weak_ptr<Toast> weak;
        std::shared_ptr<UIKit::View> first;
        std::shared_ptr<UIKit::View> second;
        {
            auto toast = Toast::create("Saved", ToastSettings::create());
            weak = toast;
            auto custom = UIKit::View::create({ 0, 0, 100, 50 });
            if (c.callersView)
                toast->show(container, custom);
            else
                toast->show(container);
            first = toast->wrapperView();
            clock.advanceSeconds(c.againAt);
            if (c.callersView)
                toast->show(container, custom);
            else
                toast->show(container);
            second = toast->wrapperView();
        }
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->superview(), container);
        if (c.callersView) {
            EXPECT_EQ(second, first);
        } else {
            EXPECT_EQ(first->superview(), nullptr) << "the first bubble goes at once";
        }
        // The cases share one container, so a view left over from one case would also break this
        // count in the next.
        EXPECT_EQ(container->subviews().size(), 1U);
        // 0.99 s after the second show is short of 1.0, where an opaque caller's view begins to
        // fade out, and of 1.3 for a bubble, so both must still have full alpha.
        clock.advanceSeconds(0.99); // past the first showing's fade-out
        EXPECT_EQ(second->alpha(), 1) << "its time began again";
        EXPECT_EQ(second->superview(), container);
        clock.advanceSeconds(0.62); // 1.61 after the second show
        EXPECT_EQ(second->superview(), nullptr);
        EXPECT_TRUE(container->subviews().empty()) << "no bubble is left behind";
        clock.advanceSeconds(5);
        EXPECT_TRUE(container->subviews().empty());
        Dispatch::MainLoop::runUntilIdle();
        EXPECT_TRUE(weak.expired());
    }
}

} // namespace
