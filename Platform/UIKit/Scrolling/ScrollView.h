#pragma once

#include "Platform/UIKit/Views/EdgeInsets.h"
#include "Platform/UIKit/Input/GestureRecognizer.h"
#include "Platform/UIKit/Views/View.h"

#include <memory>

namespace UIKit {

class ScrollView;

// Told of scrolling. Every hook has a default that does nothing.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) { }
    virtual void scrollViewWillBeginDragging(ScrollView&) { }
    // `targetContentOffset` is where the scroll will come to rest; the delegate may change it.
    virtual void scrollViewWillEndDragging(
        ScrollView&, CoreGraphics::Point /*velocity*/, CoreGraphics::Point& /*targetContentOffset*/)
    { }
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) { }
    virtual void scrollViewWillBeginDecelerating(ScrollView&) { }
    virtual void scrollViewDidEndDecelerating(ScrollView&) { }
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) { }

protected:
    ScrollViewDelegate() = default;
};

// A view whose content is larger than itself, as the platform's: the content offset is the bounds'
// origin, so subviews placed in content coordinates move as it scrolls. A content offset set by the
// program is taken as it is (not clamped); dragging (its pan recognizer, driven by touches) moves the
// content within the scrollable range, past its edges at half the speed when it bounces, and on
// lifting the content comes to rest at the target offset (the range's nearest edge when it was pulled
// past one), which the delegate may change, after decelerating for 0.3 s on the main loop's clock.
// The content inset adds room around the content; setting it does not move the content. Subclasses
// (tables, collections) place their content in layoutSubviews, which runs after every scroll.
class ScrollView : public View {
public:
    static std::shared_ptr<ScrollView> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero());

    CoreGraphics::Size contentSize() const noexcept { return m_contentSize; }
    void setContentSize(CoreGraphics::Size size);
    CoreGraphics::Point contentOffset() const noexcept { return bounds().origin; }
    // Tells the delegate (didScroll) when the offset changed; animated, the content gets there over
    // 0.3 s (the model value is set at once) and didEndScrollingAnimation follows.
    virtual void setContentOffset(CoreGraphics::Point offset, bool animated = false);
    // Scrolls as little as brings `rect` (content coordinates) into the bounds, within the offsets
    // dragging may rest at; a rect larger than the bounds shows its top-left corner.
    void scrollRectToVisible(CoreGraphics::Rect rect, bool animated);
    const EdgeInsets& contentInset() const noexcept { return m_contentInset; }
    void setContentInset(const EdgeInsets& insets);
    // The inset the scrolling range uses: the content inset (the safe area is not added here).
    EdgeInsets adjustedContentInset() const noexcept { return m_contentInset; }

    // The offsets dragging may rest at: from -inset (top, left) to content size + inset - bounds size
    // (never below the first).
    CoreGraphics::Point minimumContentOffset() const noexcept;
    CoreGraphics::Point maximumContentOffset() const noexcept;

    bool bounces() const noexcept { return m_bounces; }
    void setBounces(bool bounces) noexcept { m_bounces = bounces; }
    bool alwaysBounceVertical() const noexcept { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounce) noexcept { m_alwaysBounceVertical = bounce; }
    bool alwaysBounceHorizontal() const noexcept { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool bounce) noexcept { m_alwaysBounceHorizontal = bounce; }
    bool isScrollEnabled() const noexcept { return m_panGestureRecognizer->isEnabled(); }
    void setScrollEnabled(bool enabled) { m_panGestureRecognizer->setEnabled(enabled); }
    bool showsVerticalScrollIndicator() const noexcept { return m_showsVerticalScrollIndicator; }
    void setShowsVerticalScrollIndicator(bool shows) noexcept { m_showsVerticalScrollIndicator = shows; }
    bool showsHorizontalScrollIndicator() const noexcept { return m_showsHorizontalScrollIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows) noexcept { m_showsHorizontalScrollIndicator = shows; }

    // Where the indicators run, inset from the view's edges; setScrollIndicatorInsets sets both.
    const EdgeInsets& horizontalScrollIndicatorInsets() const noexcept { return m_horizontalIndicatorInsets; }
    void setHorizontalScrollIndicatorInsets(const EdgeInsets& insets)
    {
        m_horizontalIndicatorInsets = insets;
    }
    const EdgeInsets& verticalScrollIndicatorInsets() const noexcept { return m_verticalIndicatorInsets; }
    void setVerticalScrollIndicatorInsets(const EdgeInsets& insets) { m_verticalIndicatorInsets = insets; }
    void setScrollIndicatorInsets(const EdgeInsets& insets)
    {
        m_horizontalIndicatorInsets = m_verticalIndicatorInsets = insets;
    }

    // How fast a flick slows down, as the platform's rates (normal 0.998, fast 0.99). Kept for code
    // that reads it back: a lifted drag here always settles in the same 0.3 s.
    static constexpr double decelerationRateNormal = 0.998;
    static constexpr double decelerationRateFast = 0.99;
    double decelerationRate() const noexcept { return m_decelerationRate; }
    void setDecelerationRate(double rate) noexcept { m_decelerationRate = rate; }

    bool isTracking() const noexcept { return m_isTracking; }
    bool isDragging() const noexcept { return m_isDragging; }
    bool isDecelerating() const noexcept { return m_isDecelerating; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    // Held weakly.
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const noexcept
    {
        return m_panGestureRecognizer;
    }

protected:
    explicit ScrollView(CoreGraphics::Rect frame);
    // What create does after constructing: a subclass's create calls it on its new view.
    static void setUp(const std::shared_ptr<ScrollView>& view);
    // After the offset changed (before the delegate hears of it); the base marks the view for layout.
    virtual void contentOffsetDidChange();

private:
    void handlePan(PanGestureRecognizer& pan);
    void setOffset(CoreGraphics::Point offset);
    bool canScrollHorizontally() const noexcept;
    bool canScrollVertically() const noexcept;

    CoreGraphics::Size m_contentSize;
    EdgeInsets m_contentInset;
    EdgeInsets m_horizontalIndicatorInsets;
    EdgeInsets m_verticalIndicatorInsets;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_showsVerticalScrollIndicator = true;
    bool m_showsHorizontalScrollIndicator = true;
    double m_decelerationRate = decelerationRateNormal;
    bool m_isTracking = false;
    bool m_isDragging = false;
    bool m_isDecelerating = false;
    CoreGraphics::Point m_dragStartOffset;
    std::shared_ptr<Dispatch::WorkItem> m_deceleration;
    std::weak_ptr<ScrollViewDelegate> m_delegate;
    std::shared_ptr<PanGestureRecognizer> m_panGestureRecognizer;
};

} // namespace UIKit
