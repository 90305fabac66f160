/*
 * Turns a data source's counts and a flow layout's measures into frames, and shows views for the
 * elements that fall in the scrolled bounds. A reload only marks the counts stale; the next layout
 * pass or question about counts reads them. computeLayout() then walks the sections, and
 * layoutSubviews() hands the frames to m_visible, which calls back for views that the data source
 * in turn dequeues from m_reuseQueue. Frames are computed afresh on each call and not cached.
 * Selection is kept by index path in m_selected, apart from the cells, so it outlives a cell that
 * scrolls away.
 */
#include "Platform/UIKit/CollectionView.h"

#include <algorithm>
#include <cmath>

namespace UIKit {

using CoreGraphics::Float;
using CoreGraphics::Rect;
using Foundation::IndexPath;

std::shared_ptr<CollectionReusableView> CollectionReusableView::create(Rect frame)
{
    // The constructor is protected, which std::make_shared could not reach, hence the plain new.
    return std::shared_ptr<CollectionReusableView>(new CollectionReusableView(frame));
}

CollectionReusableView::CollectionReusableView(Rect frame)
    : View(frame)
{ }

std::shared_ptr<CollectionViewCell> CollectionViewCell::create(Rect frame)
{
    auto cell = std::shared_ptr<CollectionViewCell>(new CollectionViewCell(frame));
    // The content view is attached here and not in the constructor, because only now does a
    // shared_ptr own the cell.
    cell->addSubview(cell->m_contentView);
    return cell;
}

CollectionViewCell::CollectionViewCell(Rect frame)
    : CollectionReusableView(frame)
    , m_contentView(View::create({ { 0, 0 }, frame.size }))
{ }

void CollectionViewCell::layoutSubviews()
{
    CollectionReusableView::layoutSubviews();
    // Shifting the bounds by their own origin leaves a rectangle at (0, 0) of the same size:
    // bounds of (5, 8, 100, 40) give a content frame of (0, 0, 100, 40).
    m_contentView->setFrame(bounds().offsetBy(-bounds().origin.x, -bounds().origin.y));
}

std::shared_ptr<CollectionView> CollectionView::create(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout)
{
    auto view = std::shared_ptr<CollectionView>(new CollectionView(frame, std::move(layout)));
    // Runs after construction, as it needs the shared_ptr that owns the view.
    ScrollView::setUp(view);
    return view;
}

CollectionView::CollectionView(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame)
    , m_layout(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>())
{ }

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout)
{
    m_layout = layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>();
    setNeedsLayout();
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    reloadData();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate)
{
    m_delegate = delegate;
    // The scroll view gets the same object through its base type. Locking first makes an expired
    // delegate an empty pointer for the scroll view too.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
}

void CollectionView::reloadData()
{
    // Shown views go back to the queue first, so the layout that follows can dequeue them for the
    // new contents. Selected index paths are dropped because they may mean other items after the
    // reload.
    m_visible.clear(m_reuseQueue);
    m_selected.clear();
    m_needsReload = true;
    setNeedsLayout();
}

void CollectionView::reloadIfNeeded() const
{
    if (!m_needsReload)
        return;
    // Cleared before the data source is called: if it asks this view for counts while answering,
    // the nested call returns at once instead of recursing.
    m_needsReload = false;
    m_itemCounts.clear();
    auto source = dataSource();
    if (!source)
        return;
    // The counts are a cache filled from const getters, while the data source's methods take a
    // non-const view.
    auto& self = const_cast<CollectionView&>(*this);
    // An unanswered section count means one section, and a negative answer counts as zero, as do
    // negative item counts below.
    auto sections = std::max<std::int64_t>(source->numberOfSectionsInCollectionView(self).value_or(1), 0);
    for (std::int64_t section = 0; section < sections; ++section)
        m_itemCounts.push_back(std::max<std::int64_t>(source->collectionViewNumberOfItemsInSection(self, section), 0));
}

std::int64_t CollectionView::numberOfSections() const
{
    reloadIfNeeded();
    return static_cast<std::int64_t>(m_itemCounts.size());
}

std::int64_t CollectionView::numberOfItemsInSection(std::int64_t section) const
{
    reloadIfNeeded();
    // The range check comes before the cast to an unsigned index, which would turn -1 into a huge
    // number.
    return section >= 0 && section < numberOfSections() ? m_itemCounts[static_cast<std::size_t>(section)] : 0;
}

void CollectionView::registerClass(ReuseQueue::Factory factory, const std::string& identifier)
{
    m_reuseQueue.registerFactory("", identifier, std::move(factory));
}

void CollectionView::registerClassForSupplementaryView(
    ReuseQueue::Factory factory, const std::string& kind, const std::string& identifier)
{
    m_reuseQueue.registerFactory(kind, identifier, std::move(factory));
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, IndexPath indexPath)
{
    // Cells and supplementary views share one queue and one path; an element with no kind is a
    // cell.
    return dequeueReusableSupplementaryViewOfKind("", identifier, indexPath);
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryViewOfKind(
    const std::string& kind, const std::string& identifier, IndexPath indexPath)
{
    auto view = m_reuseQueue.dequeue(kind, identifier);
    if (!view)
        failUnregisteredIdentifier(kind, identifier);
    // Null when the registered factory makes something other than a CollectionReusableView; the
    // caller then gets null.
    auto reusable = std::dynamic_pointer_cast<CollectionReusableView>(view);
    // The layout gives the view its frame before the data source sees it, as the platform.
    if (reusable) {
        // The content height is not needed here, so a local inside the lambda takes it. The
        // returned vector lives as long as the loop. An index path that the layout does not
        // contain leaves the view's frame as it was.
        for (const auto& [key, frame] : [&] {
                 Float height = 0;
                 return computeLayout(height);
             }()) {
            if (key.kind == kind && key.indexPath == indexPath)
                reusable->setFrame(frame);
        }
    }
    return reusable;
}

std::vector<std::pair<ElementKey, Rect>> CollectionView::computeLayout(Float& height) const
{
    std::vector<std::pair<ElementKey, Rect>> frames;
    const auto& layout = *m_layout;
    Float width = bounds().width();
    Float y = 0;
    for (std::int64_t section = 0; section < numberOfSections(); ++section) {
        if (layout.headerReferenceSize.height > 0) {
            frames.push_back({ { std::string(CollectionElementKindSectionHeader), { section, 0 } },
                { 0, y, width, layout.headerReferenceSize.height } });
            y += layout.headerReferenceSize.height;
        }
        y += layout.sectionInset.top;
        Float available = width - layout.sectionInset.left - layout.sectionInset.right;
        Float step = layout.itemSize.width + layout.minimumInteritemSpacing;
        // The last item on a line needs no spacing after it, so one spacing is added to the
        // available width before dividing. With 320 available, items 50 wide and spacing 10, the
        // step is 60 and floor(330 / 60) gives 5 per line; five items take 290. A step of zero or
        // less would make the division meaningless and falls back to one.
        std::int64_t perLine = step > 0 ? static_cast<std::int64_t>(std::floor((available + layout.minimumInteritemSpacing) / step)) : 1;
        // An item wider than the line still gets a line to itself, and the divisions by perLine
        // below cannot divide by zero.
        perLine = std::max<std::int64_t>(perLine, 1);
        std::int64_t items = numberOfItemsInSection(section);
        for (std::int64_t item = 0; item < items; ++item) {
            auto line = static_cast<Float>(item / perLine);
            auto column = static_cast<Float>(item % perLine);
            frames.push_back({ { "", { section, item } },
                { layout.sectionInset.left + column * step, y + line * (layout.itemSize.height + layout.minimumLineSpacing),
                    layout.itemSize.width, layout.itemSize.height } });
        }
        // An empty section has no lines, and (lines - 1) would otherwise take one line spacing off
        // y. For 7 items at 5 per line, lines is (7 + 4) / 5 = 2, so items 50 high with spacing 10
        // add 110.
        if (items > 0) {
            auto lines = static_cast<Float>((items + perLine - 1) / perLine);
            y += lines * layout.itemSize.height + (lines - 1) * layout.minimumLineSpacing;
        }
        y += layout.sectionInset.bottom;
        if (layout.footerReferenceSize.height > 0) {
            frames.push_back({ { std::string(CollectionElementKindSectionFooter), { section, 0 } },
                { 0, y, width, layout.footerReferenceSize.height } });
            y += layout.footerReferenceSize.height;
        }
    }
    // Includes the insets, headers and footers of empty sections too, since those are added
    // whatever the item count.
    height = y;
    return frames;
}

void CollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    Float height = 0;
    auto frames = computeLayout(height);
    // The content size is set only when it differs, so an ordinary scroll does not set it again.
    if (contentSize() != CoreGraphics::Size { bounds().width(), height })
        setContentSize({ bounds().width(), height });
    // Held for the whole update, so the data source cannot go away between two callbacks.
    auto source = dataSource();
    m_visible.update(*this, frames, bounds(), m_reuseQueue, [&](const ElementKey& key) -> std::shared_ptr<View> {
        if (!source)
            return nullptr;
        if (key.kind.empty()) {
            auto cell = source->collectionViewCellForItemAt(*this, key.indexPath);
            // A dequeued cell does not know whether its new item is selected; the state is
            // restored from m_selected here.
            if (cell)
                cell->setSelected(m_selected.contains(key.indexPath));
            return cell;
        }
        return source->collectionViewViewForSupplementaryElement(*this, key.kind, key.indexPath);
    });
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(IndexPath indexPath) const
{
    return std::dynamic_pointer_cast<CollectionViewCell>(m_visible.find("", indexPath));
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const
{
    std::vector<std::shared_ptr<CollectionViewCell>> cells;
    for (const auto& [key, view] : m_visible.elements()) {
        if (key.kind.empty())
            cells.push_back(std::dynamic_pointer_cast<CollectionViewCell>(view));
    }
    return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    std::vector<IndexPath> paths;
    for (const auto& [key, view] : m_visible.elements()) {
        if (key.kind.empty())
            paths.push_back(key.indexPath);
    }
    return paths;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const
{
    for (const auto& [key, view] : m_visible.elements()) {
        if (key.kind.empty() && view.get() == &cell)
            return key.indexPath;
    }
    return std::nullopt;
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryViewForElementKind(
    const std::string& kind, IndexPath indexPath) const
{
    return kind.empty() ? nullptr : std::dynamic_pointer_cast<CollectionReusableView>(m_visible.find(kind, indexPath));
}

std::vector<std::shared_ptr<CollectionReusableView>> CollectionView::visibleSupplementaryViewsOfKind(
    const std::string& kind) const
{
    std::vector<std::shared_ptr<CollectionReusableView>> views;
    for (const auto& [key, view] : m_visible.elements()) {
        if (!kind.empty() && key.kind == kind)
            views.push_back(std::dynamic_pointer_cast<CollectionReusableView>(view));
    }
    return views;
}

Rect CollectionView::frameForItemAtIndexPath(IndexPath indexPath) const
{
    // Searches the full layout and not the shown views, so it also answers for items off screen.
    // The height is discarded.
    Float height = 0;
    for (const auto& [key, frame] : computeLayout(height)) {
        if (key.kind.empty() && key.indexPath == indexPath)
            return frame;
    }
    return Rect::zero();
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const
{
    return { m_selected.begin(), m_selected.end() };
}

void CollectionView::selectItemAtIndexPath(IndexPath indexPath, bool animated, ScrollPosition position)
{
    // Asking for the counts runs a pending reload first, so the path is checked against current
    // counts.
    if (!m_allowsSelection || indexPath.section < 0 || indexPath.item < 0 || indexPath.section >= numberOfSections()
        || indexPath.item >= numberOfItemsInSection(indexPath.section))
        return;
    if (!m_allowsMultipleSelection) {
        // Loops over a copy, because deselectItemAtIndexPath() erases from m_selected. The item
        // itself is skipped, so selecting it again does not switch its cell off and on.
        for (auto selected : indexPathsForSelectedItems()) {
            if (selected != indexPath)
                deselectItemAtIndexPath(selected, animated);
        }
    }
    m_selected.insert(indexPath);
    // An item off screen has no cell to update; layoutSubviews() sets the state when its cell is
    // made.
    if (auto cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(true);
    scrollToItem(indexPath, position, animated);
}

void CollectionView::deselectItemAtIndexPath(IndexPath indexPath, bool /*animated*/)
{
    // An item that was not selected is left alone, so its cell gets no needless
    // setSelected(false).
    if (m_selected.erase(indexPath) == 0)
        return;
    if (auto cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(false);
}

void CollectionView::userSelectItemAtIndexPath(IndexPath indexPath)
{
    auto delegate = this->delegate();
    if (delegate && !delegate->collectionViewShouldSelectItemAt(*this, indexPath).value_or(true))
        return;
    // With multiple selection a second tap toggles the item off; should-select has been asked by
    // then all the same.
    if (m_allowsMultipleSelection && m_selected.contains(indexPath)) {
        deselectItemAtIndexPath(indexPath, false);
        if (delegate)
            delegate->collectionViewDidDeselectItemAt(*this, indexPath);
        return;
    }
    selectItemAtIndexPath(indexPath, false, ScrollPosition::none);
    // selectItemAtIndexPath() may have refused the item, so the delegate is told only if it is now
    // in the selection. Tapping the selected item again under single selection does tell it once
    // more.
    if (delegate && m_selected.contains(indexPath))
        delegate->collectionViewDidSelectItemAt(*this, indexPath);
}

void CollectionView::scrollToItem(IndexPath indexPath, ScrollPosition position, bool animated)
{
    if (position == ScrollPosition::none)
        return;
    Rect frame = frameForItemAtIndexPath(indexPath);
    Float y = frame.minY();
    // For an item from y 600 to 650 in a view 400 high, top gives 600, centred 625 - 200 = 425 and
    // bottom 650 - 400 = 250.
    if (position == ScrollPosition::centeredVertically)
        y = frame.midY() - bounds().height() / 2;
    else if (position == ScrollPosition::bottom)
        y = frame.maxY() - bounds().height();
    // Items near either end cannot reach the wanted place without scrolling past the content, so
    // the offset stops at the scroll range. The horizontal offset is kept.
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({ contentOffset().x, y }, animated);
}

} // namespace UIKit
