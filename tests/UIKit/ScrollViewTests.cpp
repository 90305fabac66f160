/*
 * Checks how a scroll view turns set offsets, insets, rectangles and drags into a content offset,
 * and how a stack view and a search bar arrange what they hold. Touches go in through a window,
 * and the scroll view reports to a delegate that records offsets, proposed resting points and
 * events. Offsets take their final value at once, while the end of an animation or deceleration is
 * reported only when the fake clock has moved on. Several tests loop over a table on the same
 * views, so each round resets the state it depends on.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/UIKit/Scrolling/ScrollView.h"
#include "Platform/UIKit/Controls/SearchBar.h"
#include "Platform/UIKit/Views/StackView.h"
#include "Platform/UIKit/Views/Window.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using CoreGraphics::Point;
using CoreGraphics::Rect;

namespace {

// Keeps offsets, proposed targets and event names in separate lists, so a test can compare one
// without the others. The lists grow until a test clears them.
class RecordingDelegate final : public UIKit::ScrollViewDelegate {
public:
    void scrollViewDidScroll(UIKit::ScrollView& view) override { offsets.push_back(view.contentOffset()); }
    void scrollViewWillBeginDragging(UIKit::ScrollView&) override { events.push_back("willBeginDragging"); }
    // The target is passed in and out: the scroll view's own proposal is recorded first, then
    // overwritten if a replacement is set. So targets holds what was proposed, not where the view
    // came to rest.
    void scrollViewWillEndDragging(UIKit::ScrollView&, Point, Point& target) override
    {
        events.push_back("willEndDragging");
        targets.push_back(target);
        if (replacement)
            target = *replacement;
    }
    void scrollViewDidEndDragging(UIKit::ScrollView&, bool decelerate) override
    {
        // The flag is folded into the event name, so comparing events also checks whether a
        // deceleration follows.
        events.push_back(decelerate ? "didEndDragging decelerating" : "didEndDragging");
    }
    void scrollViewDidEndDecelerating(UIKit::ScrollView&) override { events.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(UIKit::ScrollView&) override
    {
        events.push_back("didEndScrollingAnimation");
    }

    std::vector<Point> offsets;
    std::vector<Point> targets;
    std::vector<std::string> events;
    // While empty, the proposed target is left alone. Once set, it applies to every drag until it
    // is reset.
    std::optional<Point> replacement;
};

// A 100 × 100 scroll view over 100 × 300 of content, in a window.
class Scrolling : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Content 300 high in a view 100 high gives vertical offsets from 0 to 200, the range the
        // cases below rely on.
        scrollView->setContentSize({ 100, 300 });
        scrollView->setDelegate(delegate);
        window->addSubview(scrollView);
        window->makeKeyAndVisible();
    }
    void TearDown() override { Dispatch::MainLoop::runUntilIdle(); }
    // One whole drag in a single step. The scroll view sits at the window's origin, so points are
    // the same in both. The content follows the finger: moving from y 80 up to 20 raises the
    // offset by 60.
    void drag(Point from, Point to)
    {
        touch.began(from);
        touch.moved(to);
        touch.ended();
    }

    Testing::FakeClock clock;
    std::shared_ptr<UIKit::Window> window = UIKit::Window::create({ 0, 0, 400, 400 });
    std::shared_ptr<UIKit::ScrollView> scrollView = UIKit::ScrollView::create({ 0, 0, 100, 100 });
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    // Built from window, so it has to be declared after it.
    UIKit::TouchSequence touch { window };
};

TEST_F(Scrolling, ProgrammaticOffsetsAreNotClampedAndInsetsDoNotMoveTheContent)
{
    scrollView->setContentOffset({ 0, 500 });
    EXPECT_EQ(scrollView->contentOffset(), (Point { 0, 500 }));
    EXPECT_EQ(scrollView->bounds().origin, (Point { 0, 500 }));
    scrollView->setContentOffset({ 0, -40 });
    // Offsets set from code are reported to the delegate as well, including those outside the
    // range.
    EXPECT_EQ(delegate->offsets, (std::vector<Point> { { 0, 500 }, { 0, -40 } }));

    // Insets widen the range at both ends: the minimum becomes -20, and the maximum 300 + 30 - 100
    // = 230. The offset stays at -40 although that is now below the minimum.
    scrollView->setContentInset({ 20, 0, 30, 0 });
    EXPECT_EQ(scrollView->contentOffset(), (Point { 0, -40 }));
    EXPECT_EQ(scrollView->minimumContentOffset(), (Point { 0, -20 }));
    EXPECT_EQ(scrollView->maximumContentOffset(), (Point { 0, 230 }));

    // Even when animated, the offset reads as the new value immediately; only the end event waits
    // for the clock.
    scrollView->setContentOffset({ 0, 100 }, true);
    EXPECT_EQ(scrollView->contentOffset(), (Point { 0, 100 }));
    clock.advanceSeconds(0.3);
    EXPECT_EQ(delegate->events, (std::vector<std::string> { "didEndScrollingAnimation" }));
}

TEST_F(Scrolling, ARectIsScrolledIntoSightByTheLeastMoveWithinTheRange)
{
    struct Case {
        const char* name;
        Point from;
        Rect rect;
        Point expected;
    };
    // With a view 100 high, a rectangle below moves the offset to its bottom minus 100: 150 + 30 -
    // 100 = 80. One at 400 would need 301, which is cut to the last offset, 200. One 150 high
    // cannot fit, so its top at 120 becomes the offset.
    const Case cases[] = {
        { "already in sight", { 0, 50 }, { 0, 60, 100, 20 }, { 0, 50 } },
        { "below: its bottom meets the bottom edge", { 0, 0 }, { 0, 150, 100, 30 }, { 0, 80 } },
        { "above: its top meets the top edge", { 0, 150 }, { 0, 40, 100, 10 }, { 0, 40 } },
        { "taller than the view: its top", { 0, 0 }, { 0, 120, 100, 150 }, { 0, 120 } },
        { "past the content's end: the last offset", { 0, 0 }, { 0, 400, 100, 1 }, { 0, 200 } },
        { "the content's bottom edge", { 0, 0 }, { 0, 299, 100, 1 }, { 0, 200 } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        scrollView->setContentOffset(test.from);
        // Cleared after the starting offset is set, so only reports from the call under test are
        // counted.
        delegate->offsets.clear();
        scrollView->scrollRectToVisible(test.rect, false);
        EXPECT_EQ(scrollView->contentOffset(), test.expected);
        // A rectangle already in sight must cause no report at all, and any other exactly one.
        EXPECT_EQ(delegate->offsets.size(), test.expected == test.from ? 0u : 1u);
    }
}

TEST_F(Scrolling, DraggingInsideTheRangeRestsWhereItIs)
{
    // The finger moves up 60, which takes the offset from 0 to 60. That lies within 0 to 200, so
    // the proposed target is the same point and no deceleration follows.
    drag({ 50, 80 }, { 50, 20 });
    EXPECT_EQ(scrollView->contentOffset(), (Point { 0, 60 }));
    EXPECT_EQ(delegate->targets, (std::vector<Point> { { 0, 60 } }));
    EXPECT_EQ(delegate->events,
        (std::vector<std::string> { "willBeginDragging", "willEndDragging", "didEndDragging" }));
    EXPECT_FALSE(scrollView->isDragging());
}

TEST_F(Scrolling, PullingPastAnEdgeBouncesBackOrStopsAtIt)
{
    struct Case {
        bool bounces;
        Point whileDragging;
    };
    // The finger goes 60 past the top edge. With bouncing on, the content follows by half of that,
    // to -30; with it off, the offset stops at 0.
    const Case cases[] = { { true, { 0, -30 } }, { false, { 0, 0 } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bounces);
        // Both cases share one scroll view and delegate, so the offset and the records start
        // afresh each time.
        scrollView->setContentOffset({ 0, 0 });
        scrollView->setBounces(c.bounces);
        delegate->events.clear();
        delegate->targets.clear();
        touch.began({ 50, 20 });
        touch.moved({ 50, 80 }); // 60 points down, past the top
        EXPECT_TRUE(scrollView->isDragging());
        EXPECT_EQ(scrollView->contentOffset(), c.whileDragging);
        touch.ended();
        EXPECT_EQ(delegate->targets, (std::vector<Point> { { 0, 0 } }));
        // The offset is back at the edge as soon as the touch ends, although a bouncing view still
        // counts as decelerating until the clock has moved.
        EXPECT_EQ(scrollView->contentOffset(), (Point { 0, 0 }));
        if (c.bounces) {
            EXPECT_TRUE(scrollView->isDecelerating());
            clock.advanceSeconds(0.3);
            EXPECT_FALSE(scrollView->isDecelerating());
            EXPECT_EQ(delegate->events.back(), "didEndDecelerating");
        }
    }
}

TEST_F(Scrolling, TheDelegateChoosesWhereTheDragComesToRest)
{
    // Left alone, this drag would rest at 60, as in the test above; the delegate sends it to 200
    // instead, which makes the view decelerate.
    delegate->replacement = Point { 0, 200 };
    drag({ 50, 80 }, { 50, 20 });
    EXPECT_EQ(scrollView->contentOffset(), (Point { 0, 200 }));
    EXPECT_EQ(delegate->events.back(), "didEndDragging decelerating");
    clock.advanceSeconds(0.3);
    EXPECT_EQ(delegate->events.back(), "didEndDecelerating");

    // Content no taller than the view does not scroll unless it always bounces.
    scrollView->setContentOffset({ 0, 0 });
    scrollView->setContentSize({ 100, 50 });
    // Without this the delegate would go on steering drags to 200 and hide what the short content
    // does.
    delegate->replacement.reset();
    delegate->offsets.clear();
    drag({ 50, 80 }, { 50, 20 });
    EXPECT_TRUE(delegate->offsets.empty());
    scrollView->setAlwaysBounceVertical(true);
    touch.began({ 50, 80 });
    touch.moved({ 50, 20 });
    // Content 50 high in a view 100 high leaves no room to scroll, so the whole 60 counts as past
    // the edge and is halved to 30.
    EXPECT_EQ(scrollView->contentOffset(), (Point { 0, 30 }));
    touch.ended();
}

// Counts layout passes. The override does not call the base class, so it does nothing but count.
class LayoutCountingScrollView final : public UIKit::ScrollView {
public:
    static std::shared_ptr<LayoutCountingScrollView> create()
    {
        // Uses new because std::make_shared could not reach the private constructor.
        return std::shared_ptr<LayoutCountingScrollView>(new LayoutCountingScrollView());
    }
    void layoutSubviews() override { ++layouts; }
    int layouts = 0;

private:
    LayoutCountingScrollView()
        : ScrollView({ 0, 0, 100, 100 })
    { }
};

TEST(ScrollView, ASubclassLaysOutAfterEveryScroll)
{
    auto view = LayoutCountingScrollView::create();
    // Settles the first layout, so the difference below comes from the scroll alone.
    view->layoutIfNeeded();
    int before = view->layouts;
    view->setContentOffset({ 0, 10 });
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, before + 1);
}

TEST(StackView, ArrangesVisibleViewsAlongItsAxis)
{
    auto a = UIKit::View::create({ 0, 0, 10, 10 });
    auto b = UIKit::View::create({ 0, 0, 20, 30 });
    auto hidden = UIKit::View::create({ 0, 0, 50, 50 });
    hidden->setHidden(true);
    // The hidden view stands between the other two, so any width or extra spacing given to it
    // would show in the position of b.
    auto stack = UIKit::StackView::create({ a, hidden, b }, { 0, 0, 100, 40 });
    stack->setSpacing(5);
    EXPECT_EQ(stack->subviews().size(), 3u);

    struct Case {
        UIKit::StackViewDistribution distribution;
        UIKit::StackViewAlignment alignment;
        Rect a;
        Rect b;
    };
    using D = UIKit::StackViewDistribution;
    using A = UIKit::StackViewAlignment;
    // In a stack 100 by 40 with spacing 5, fill keeps a at 10 and stretches b from 15 over the
    // remaining 85. Equal filling gives each (100 - 5) / 2 = 47.5. Equal spacing keeps both sizes
    // and pushes b to 100 - 20 = 80, while centring puts a at (40 - 10) / 2 = 15 and b at 5.
    const Case cases[] = {
        { D::fill, A::fill, { 0, 0, 10, 40 }, { 15, 0, 85, 40 } },
        { D::fillEqually, A::fill, { 0, 0, 47.5, 40 }, { 52.5, 0, 47.5, 40 } },
        { D::equalSpacing, A::center, { 0, 15, 10, 10 }, { 80, 5, 20, 30 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.distribution));
        // The previous case resized both views, and some distributions build on the size a view
        // already has.
        a->setFrame({ 0, 0, 10, 10 });
        b->setFrame({ 0, 0, 20, 30 });
        stack->setDistribution(c.distribution);
        stack->setAlignment(c.alignment);
        stack->layoutIfNeeded();
        EXPECT_EQ(a->frame(), c.a);
        EXPECT_EQ(b->frame(), c.b);
    }

    // The two removals differ: leaving the arranged list keeps a view as a subview, while leaving
    // the superview also drops it from the arranged list. A hidden view stays arranged.
    stack->removeArrangedSubview(a.get());
    EXPECT_EQ(a->superview(), stack) << "still a subview";
    b->removeFromSuperview();
    EXPECT_EQ(stack->arrangedSubviews(), (std::vector<std::shared_ptr<UIKit::View>> { hidden }));
}

TEST(SearchBar, ItsFieldIsASubviewWithAClearButtonWhileEditing)
{
    auto bar = UIKit::SearchBar::create({ 0, 0, 320, 56 });
    // A reference to the pointer the bar hands out, so the bar has to stay alive while it is used.
    const auto& field = bar->searchTextField();
    EXPECT_EQ(field->superview(), bar);
    EXPECT_EQ(field->clearButtonMode(), UIKit::TextFieldViewMode::whileEditing);
    bar->setText("abc");
    EXPECT_EQ(field->text(), "abc");
    struct Case {
        UIKit::TextFieldViewMode mode;
        bool editing;
        bool idle;
    };
    // Whether the field is being edited is passed in as an argument, so no real editing session is
    // needed. The text "abc" set above matters, since an empty field shows no button.
    const Case cases[] = { { UIKit::TextFieldViewMode::never, false, false },
        { UIKit::TextFieldViewMode::whileEditing, true, false },
        { UIKit::TextFieldViewMode::unlessEditing, false, true },
        { UIKit::TextFieldViewMode::always, true, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        field->setClearButtonMode(c.mode);
        EXPECT_EQ(field->isClearButtonShown(true), c.editing);
        EXPECT_EQ(field->isClearButtonShown(false), c.idle);
    }
    // The loop leaves the mode at always, so the missing text alone is what hides the button here.
    bar->setText("");
    EXPECT_FALSE(field->isClearButtonShown(true)) << "no text, no clear button";
    bar->layoutIfNeeded();
    // The field is inset by 8 on each side: 320 - 16 = 304 wide and 56 - 16 = 40 high.
    EXPECT_EQ(field->frame(), (Rect { 8, 8, 304, 40 }));
}

} // namespace
