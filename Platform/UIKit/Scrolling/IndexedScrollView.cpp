/*
 * Turns the counts and a subclass's layout into shown cells, and keeps the selection in step with
 * them. A reload marks the counts stale, and the first count or layout pass afterwards fetches
 * them. That pass computes the frames near the bounds, adjusts the content size and lets the
 * visible elements exchange views with the reuse queue. The selection holds index paths, not
 * views, so a cell scrolled away and back shows its state again.
 */
#include "Platform/UIKit/Scrolling/IndexedScrollView.h"

#include <algorithm>

namespace UIKit {

using CoreGraphics::Float;
using CoreGraphics::Rect;
using Foundation::IndexPath;

IndexedScrollView::IndexedScrollView(Rect frame, VisibleElements visible)
    : ScrollView(frame)
    , m_visible(std::move(visible))
{ }

void IndexedScrollView::reloadData()
{
    m_visible.clear(m_reuseQueue);
    m_selected.clear();
    m_needsReload = true;
    setNeedsLayout();
}

void IndexedScrollView::reloadIfNeeded() const
{
    if (!m_needsReload)
        return;
    // Cleared before the data source is asked, so that one asking this view for its counts while
    // answering gets the old ones instead of recursing without end.
    m_needsReload = false;
    // Counting asks the data source, which is not part of the view's value.
    m_counts = const_cast<IndexedScrollView&>(*this).countsFromDataSource();
    for (auto& count : m_counts)
        count = std::max<std::int64_t>(count, 0);
}

std::int64_t IndexedScrollView::numberOfSections() const
{
    reloadIfNeeded();
    return static_cast<std::int64_t>(m_counts.size());
}

std::int64_t IndexedScrollView::itemCount(std::int64_t section) const
{
    reloadIfNeeded();
    return section >= 0 && section < numberOfSections() ? m_counts[static_cast<std::size_t>(section)] : 0;
}

void IndexedScrollView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    CoreGraphics::Size size;
    auto frames = computeLayout(size, bounds());
    // setContentSize asks for another layout, so it is called only on a change; otherwise each
    // pass would request the next.
    if (contentSize() != size)
        setContentSize(size);
    m_visible.update(*this, frames, bounds(), m_reuseQueue, [&](const ElementKey& key) {
        auto view = makeElement(key);
        // Told for unselected cells too, since a reused view may still show its previous item's
        // state.
        if (view && key.kind.empty())
            showSelected(*view, m_selected.contains(key.indexPath));
        return view;
    });
}

std::shared_ptr<View> IndexedScrollView::dequeue(
    const std::string& kind, const std::string& identifier, bool required)
{
    auto view = m_reuseQueue.dequeue(kind, identifier);
    if (!view && required)
        failUnregisteredIdentifier(kind, identifier);
    return view;
}

Rect IndexedScrollView::frameOfElement(const std::string& kind, IndexPath indexPath) const
{
    CoreGraphics::Size size;
    for (const auto& [key, frame] : computeLayout(size, std::nullopt)) {
        if (key.kind == kind && key.indexPath == indexPath)
            return frame;
    }
    return Rect::zero();
}

std::vector<std::pair<IndexPath, std::shared_ptr<View>>> IndexedScrollView::visibleCellViews() const
{
    std::vector<std::pair<IndexPath, std::shared_ptr<View>>> cells;
    for (const auto& [key, view] : m_visible.elements()) {
        if (key.kind.empty())
            cells.emplace_back(key.indexPath, view);
    }
    return cells;
}

std::optional<IndexPath> IndexedScrollView::indexPathOfVisibleCell(const View& cell) const
{
    for (const auto& [indexPath, view] : visibleCellViews()) {
        if (view.get() == &cell)
            return indexPath;
    }
    return std::nullopt;
}

void IndexedScrollView::select(IndexPath indexPath, bool animated, ScrollPosition position)
{
    if (!m_allowsSelection || indexPath.section < 0 || indexPath.item < 0
        || indexPath.section >= numberOfSections() || indexPath.item >= itemCount(indexPath.section))
        return;
    if (!m_allowsMultipleSelection) {
        // selectedIndexPaths returns a copy, so deselect can erase from the set during the loop.
        for (auto selected : selectedIndexPaths()) {
            if (selected != indexPath)
                deselect(selected);
        }
    }
    m_selected.insert(indexPath);
    // An off-screen cell needs nothing here: layoutSubviews applies the set when it comes in.
    if (auto cell = m_visible.find("", indexPath))
        showSelected(*cell, true);
    if (position == ScrollPosition::none)
        return;
    Rect frame = frameOfElement("", indexPath);
    // The value for top. With a frame from 400 to 450 and bounds 200 high, top gives 400,
    // centeredVertically 425 - 100 = 325 and bottom 450 - 200 = 250, before the clamp to the
    // scroll range.
    Float y = frame.minY();
    if (position == ScrollPosition::centeredVertically)
        y = frame.midY() - bounds().height() / 2;
    else if (position == ScrollPosition::bottom)
        y = frame.maxY() - bounds().height();
    setContentOffset(
        { contentOffset().x, std::clamp(y, minimumContentOffset().y, maximumContentOffset().y) }, animated);
}

void IndexedScrollView::deselect(IndexPath indexPath)
{
    if (m_selected.erase(indexPath) == 0)
        return;
    if (auto cell = m_visible.find("", indexPath))
        showSelected(*cell, false);
}

IndexedScrollView::TapResult IndexedScrollView::tap(IndexPath indexPath)
{
    if (m_allowsMultipleSelection && m_selected.contains(indexPath)) {
        deselect(indexPath);
        return TapResult::deselected;
    }
    select(indexPath, false, ScrollPosition::none);
    // select returns nothing, so the set tells the outcome; with single selection, tapping the
    // selected item again leaves it selected.
    return m_selected.contains(indexPath) ? TapResult::selected : TapResult::none;
}

} // namespace UIKit
