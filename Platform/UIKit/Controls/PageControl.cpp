/*
 * Keeps a page count and a current page, and derives from them the dots' colours and frames, the
 * control's size and, if asked, its hidden state. Setters correct what they are given, store it
 * and ask for a redraw where the dots change. A tap goes through the same setCurrentPage as a
 * caller's change, but only the tap sends value changed.
 */
#include "Platform/UIKit/Controls/PageControl.h"

#include "Platform/UIKit/Input/GestureRecognizer.h"

#include <algorithm>

namespace UIKit {

using CoreGraphics::Float;
using CoreGraphics::Rect;
using CoreGraphics::Size;

std::shared_ptr<PageControl> PageControl::create(Rect frame)
{
    return std::shared_ptr<PageControl>(new PageControl(frame));
}

PageControl::PageControl(Rect frame)
    : Control(frame)
{ }

void PageControl::setNumberOfPages(std::int64_t pages)
{
    m_numberOfPages = std::max<std::int64_t>(pages, 0);
    // Runs after the new count is stored, because the clamp reads it: going from 5 pages to 3 with
    // page 4 current leaves page 2.
    setCurrentPage(m_currentPage);
    updateHidden();
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void PageControl::setCurrentPage(std::int64_t page)
{
    m_currentPage = std::clamp<std::int64_t>(page, 0, std::max<std::int64_t>(m_numberOfPages - 1, 0));
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    updateHidden();
}

void PageControl::updateHidden()
{
    if (m_hidesForSinglePage)
        setHidden(m_numberOfPages <= 1);
}

void PageControl::setPageIndicatorTintColor(std::shared_ptr<Color> color)
{
    m_pageIndicatorTintColor = std::move(color);
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(std::shared_ptr<Color> color)
{
    m_currentPageIndicatorTintColor = std::move(color);
    setNeedsDisplay();
}

std::shared_ptr<Color> PageControl::indicatorColor(std::int64_t page) const
{
    if (page == m_currentPage) {
        static const std::shared_ptr<Color> white = Color::create(1, 1, 1, 1);
        return m_currentPageIndicatorTintColor ? m_currentPageIndicatorTintColor : white;
    }
    static const std::shared_ptr<Color> faint = Color::create(1, 1, 1, 0.2);
    return m_pageIndicatorTintColor ? m_pageIndicatorTintColor : faint;
}

Size PageControl::sizeForNumberOfPages(std::int64_t pages)
{
    if (pages <= 0)
        return { 0, rowHeight };
    auto count = static_cast<Float>(pages);
    // Gaps lie only between dots: 3 pages need 3 * 7 + 2 * 9 = 39 points.
    return { count * dotDiameter + (count - 1) * dotSpacing, rowHeight };
}

Rect PageControl::indicatorFrame(std::int64_t page) const
{
    Size row = sizeForNumberOfPages(m_numberOfPages);
    // Dots step by 16 points: with 3 pages in bounds 100 wide from 0, page 0 starts at 50 - 19.5 =
    // 30.5 and page 1 at 46.5.
    Float x = bounds().midX() - row.width / 2 + static_cast<Float>(page) * (dotDiameter + dotSpacing);
    return { x, bounds().midY() - dotDiameter / 2, dotDiameter, dotDiameter };
}

Size PageControl::sizeThatFits(Size) const
{
    return sizeForNumberOfPages(m_numberOfPages);
}

Size PageControl::intrinsicContentSize() const
{
    return sizeForNumberOfPages(m_numberOfPages);
}

void PageControl::touchesEnded(const std::vector<Touch>& touches)
{
    // Read before the base class handles the touch, since that call may end the tracking.
    bool wasTracking = isTracking();
    Control::touchesEnded(touches);
    if (!wasTracking || touches.empty() || !bounds().contains(touches.front().location(this)))
        return;
    std::int64_t before = m_currentPage;
    setCurrentPage(
        touches.front().location(this).x >= bounds().midX() ? m_currentPage + 1 : m_currentPage - 1);
    // On the first or last page the clamp can leave the page as it was, and then nothing is sent.
    if (m_currentPage != before)
        sendActions(ControlEvents::valueChanged);
}

} // namespace UIKit
