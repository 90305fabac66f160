/*
 * Scrolls by moving the origin of the view's bounds, which serves as the content offset. Drags and
 * programmatic scrolls both end in setOffset, which changes the bounds, asks for layout and tells
 * the delegate. A drag may pull the offset past the range given by content size and insets; on
 * release it is animated back, and a delayed work item then reports the end. That item is kept in
 * m_deceleration, so a new drag or setContentOffset can cancel it.
 */
#include "Platform/UIKit/Scrolling/ScrollView.h"

#include <algorithm>

namespace UIKit {

using CoreGraphics::Float;
using CoreGraphics::Point;
using CoreGraphics::Rect;

namespace {

// After a drag, the settling animation and the delayed work item share this duration, so the end
// is reported about when the motion stops.
constexpr double settleSeconds = 0.3;

// Where a drag puts one coordinate: inside the range as the finger moved, past an edge at half that
// when bouncing, held at the edge otherwise.
Float dragged(Float wanted, Float minimum, Float maximum, bool bounces)
{
    // With a minimum of 0, a wanted -40 becomes -20 when bouncing and 0 otherwise; with a maximum
    // of 500, a wanted 560 becomes 530 or 500.
    if (wanted < minimum)
        return bounces ? minimum - (minimum - wanted) / 2 : minimum;
    if (wanted > maximum)
        return bounces ? maximum + (wanted - maximum) / 2 : maximum;
    return wanted;
}

} // namespace

std::shared_ptr<ScrollView> ScrollView::create(CoreGraphics::Rect frame)
{
    auto view = std::shared_ptr<ScrollView>(new ScrollView(frame));
    setUp(view);
    return view;
}

void ScrollView::setUp(const std::shared_ptr<ScrollView>& view)
{
    view->addGestureRecognizer(view->m_panGestureRecognizer);
    // The view owns the recognizer, which keeps this closure; a strong capture would form a cycle
    // and the view would never be freed.
    std::weak_ptr<ScrollView> weak = view;
    view->m_panGestureRecognizer->addTarget([weak](GestureRecognizer& recognizer) {
        if (auto scrollView = weak.lock())
            scrollView->handlePan(static_cast<PanGestureRecognizer&>(recognizer));
    });
}

ScrollView::ScrollView(CoreGraphics::Rect frame)
    : View(frame)
    , m_panGestureRecognizer(PanGestureRecognizer::create())
{
    setClipsToBounds(true);
}

void ScrollView::setContentSize(CoreGraphics::Size size)
{
    m_contentSize = size;
    setNeedsLayout();
}

void ScrollView::setContentInset(const EdgeInsets& insets)
{
    // The range changes but the current offset stays, even if it now lies outside.
    m_contentInset = insets;
}

Point ScrollView::minimumContentOffset() const noexcept
{
    return { -m_contentInset.left, -m_contentInset.top };
}

Point ScrollView::maximumContentOffset() const noexcept
{
    Point minimum = minimumContentOffset();
    auto size = bounds().size;
    // With content 1000 high, a bottom inset of 30 and bounds 600 high, the largest y is 430.
    // Content that fits gives the minimum instead, so the range is never reversed, which
    // std::clamp requires.
    return { std::max(minimum.x, m_contentSize.width + m_contentInset.right - size.width),
        std::max(minimum.y, m_contentSize.height + m_contentInset.bottom - size.height) };
}

bool ScrollView::canScrollHorizontally() const noexcept
{
    return m_alwaysBounceHorizontal || maximumContentOffset().x > minimumContentOffset().x;
}

bool ScrollView::canScrollVertically() const noexcept
{
    return m_alwaysBounceVertical || maximumContentOffset().y > minimumContentOffset().y;
}

void ScrollView::scrollRectToVisible(Rect rect, bool animated)
{
    // Works on one axis and moves as little as needed. At offset 100 with 200 visible, a span from
    // 350 to 400 gives 400 - 200 = 200, and one starting at 50 gives 50. A span longer than the
    // visible length is aligned to its start.
    auto shown
        = [](double offset, double visible, double start, double length, double minimum, double maximum) {
              if (length > visible || start < offset)
                  offset = start;
              else if (start + length > offset + visible)
                  offset = start + length - visible;
              return std::clamp(offset, minimum, maximum);
          };
    const Point minimum = minimumContentOffset();
    const Point maximum = maximumContentOffset();
    const Point current = contentOffset();
    const auto size = bounds().size;
    Point offset { shown(current.x, size.width, rect.minX(), rect.width(), minimum.x, maximum.x),
        shown(current.y, size.height, rect.minY(), rect.height(), minimum.y, maximum.y) };
    if (offset != current)
        setContentOffset(offset, animated);
}

void ScrollView::setOffset(Point offset)
{
    auto bounds = this->bounds();
    // An unchanged offset causes no layout and no scrollViewDidScroll.
    if (bounds.origin == offset)
        return;
    bounds.origin = offset;
    setBounds(bounds);
    contentOffsetDidChange();
    if (auto delegate = this->delegate())
        delegate->scrollViewDidScroll(*this);
}

void ScrollView::contentOffsetDidChange()
{
    setNeedsLayout();
}

void ScrollView::setContentOffset(Point offset, bool animated)
{
    // The flag is cleared here because the cancelled item would have done it;
    // scrollViewDidEndDecelerating is not sent for a settle cut short.
    if (m_deceleration) {
        m_deceleration->cancel();
        m_deceleration.reset();
        m_isDecelerating = false;
    }
    if (!animated) {
        setOffset(offset);
        return;
    }
    View::animate(settleSeconds, [&] { setOffset(offset); });
    // Held weakly, so a pending notification does not keep the view alive.
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(sharedView());
    Dispatch::Queue::main()->asyncAfter(Dispatch::Clock::fromSeconds(settleSeconds), [weak] {
        if (auto scrollView = weak.lock(); scrollView && scrollView->delegate())
            scrollView->delegate()->scrollViewDidEndScrollingAnimation(*scrollView);
    });
}

void ScrollView::handlePan(PanGestureRecognizer& pan)
{
    auto delegate = this->delegate();
    switch (pan.state()) {
    case GestureRecognizerState::began:
        if (m_deceleration) {
            m_deceleration->cancel();
            m_deceleration.reset();
            m_isDecelerating = false;
        }
        m_isTracking = m_isDragging = true;
        // Offsets during the drag are computed from this start and the whole translation, not from
        // the last offset, so the halving past an edge does not compound from event to event.
        m_dragStartOffset = contentOffset();
        if (delegate)
            delegate->scrollViewWillBeginDragging(*this);
        [[fallthrough]];
    case GestureRecognizerState::changed: {
        // The translation is measured in the window, so that the moving bounds do not feed back.
        Point translation = pan.translation(nullptr);
        Point minimum = minimumContentOffset();
        Point maximum = maximumContentOffset();
        Point offset = contentOffset();
        // An axis that cannot scroll keeps its offset. The offset runs against the finger: from
        // 100, a translation of -30 gives 130.
        if (canScrollHorizontally())
            offset.x = dragged(m_dragStartOffset.x - translation.x, minimum.x, maximum.x, m_bounces);
        if (canScrollVertically())
            offset.y = dragged(m_dragStartOffset.y - translation.y, minimum.y, maximum.y, m_bounces);
        setOffset(offset);
        break;
    }
    case GestureRecognizerState::ended:
    case GestureRecognizerState::cancelled: {
        m_isTracking = m_isDragging = false;
        Point velocity = pan.velocity(nullptr);
        // Converts the finger's points per second to the offset's points per millisecond: 500
        // downwards becomes -0.5. It is passed to the delegate and does not extend the target, so
        // a flick adds no travel by itself.
        Point scrollVelocity { -velocity.x / 1000, -velocity.y / 1000 };
        Point minimum = minimumContentOffset();
        Point maximum = maximumContentOffset();
        Point target = contentOffset();
        target.x = std::clamp(target.x, minimum.x, maximum.x);
        target.y = std::clamp(target.y, minimum.y, maximum.y);
        if (delegate)
            delegate->scrollViewWillEndDragging(*this, scrollVelocity, target);
        // If the target is still the clamped offset, this holds only for a release past an edge:
        // from -20 with a minimum of 0 the view settles to 0, while a release inside the range
        // stops there.
        bool decelerate = target != contentOffset();
        if (delegate)
            delegate->scrollViewDidEndDragging(*this, decelerate);
        if (!decelerate)
            break;
        m_isDecelerating = true;
        if (delegate)
            delegate->scrollViewWillBeginDecelerating(*this);
        View::animate(settleSeconds, 0, ViewAnimationOptions::curveEaseOut, [&] { setOffset(target); });
        std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(sharedView());
        // Weak, since the view holds the item and a strong capture would keep both alive until it
        // ran.
        m_deceleration = Dispatch::WorkItem::create([weak] {
            auto scrollView = weak.lock();
            if (!scrollView)
                return;
            // The state is reset before the delegate is told, so a scroll it starts from the
            // callback finds no settle left to cancel.
            scrollView->m_isDecelerating = false;
            scrollView->m_deceleration.reset();
            if (auto current = scrollView->delegate())
                current->scrollViewDidEndDecelerating(*scrollView);
        });
        Dispatch::Queue::main()->asyncAfter(
            Dispatch::Clock::now() + Dispatch::Clock::fromSeconds(settleSeconds), m_deceleration);
        break;
    }
    case GestureRecognizerState::possible:
    case GestureRecognizerState::failed:
        break;
    }
}

} // namespace UIKit
