/*
 * Lays out sections of equally sized items in lines, along either scroll direction, and connects
 * the resulting elements to the data source, the reuse queue and the delegate. An element is
 * identified by its kind and index path, and the empty kind means a cell, in registration, layout
 * and lookup alike. Both directions use one line-placing routine that works in along and across
 * coordinates. The same layout pass serves an area or a single element, and it measures all
 * sections in either case. Taps go through the inherited selection logic, and the delegate hears
 * the outcome.
 */
#include "Platform/UIKit/Scrolling/CollectionView.h"

#include <algorithm>
#include <cmath>

namespace UIKit {

using CoreGraphics::Float;
using CoreGraphics::Rect;
using CoreGraphics::Size;
using Foundation::IndexPath;

std::shared_ptr<CollectionReusableView> CollectionReusableView::create(Rect frame)
{
    return std::shared_ptr<CollectionReusableView>(new CollectionReusableView(frame));
}

CollectionReusableView::CollectionReusableView(Rect frame)
    : View(frame)
{ }

std::shared_ptr<CollectionViewCell> CollectionViewCell::create(Rect frame)
{
    auto cell = std::shared_ptr<CollectionViewCell>(new CollectionViewCell(frame));
    // The content view is added here because the cell has no shared owner yet inside its
    // constructor.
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
    // Moves the bounds back to a zero origin: bounds of (5, 10, 100, 50) give the content view the
    // frame (0, 0, 100, 50).
    m_contentView->setFrame(bounds().offsetBy(-bounds().origin.x, -bounds().origin.y));
}

std::shared_ptr<CollectionView> CollectionView::create(
    Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout)
{
    auto view = std::shared_ptr<CollectionView>(new CollectionView(frame, std::move(layout)));
    ScrollView::setUp(view);
    return view;
}

// A null layout is replaced by a default one, here and in `setCollectionViewLayout`, because the
// layout pass dereferences m_layout without a check.
CollectionView::CollectionView(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : IndexedScrollView(frame)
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
    // The same object also serves as the scroll view's delegate, so both references are set
    // together.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
}

std::vector<std::int64_t> CollectionView::countsFromDataSource()
{
    std::vector<std::int64_t> counts;
    if (auto source = dataSource()) {
        // A source that gives no section count has one section, while a missing source gives an
        // empty list, meaning no sections at all.
        auto sections = source->numberOfSectionsInCollectionView(*this).value_or(1);
        for (std::int64_t section = 0; section < sections; ++section)
            counts.push_back(source->collectionViewNumberOfItemsInSection(*this, section));
    }
    return counts;
}

void CollectionView::registerClass(ReuseQueue::Factory factory, const std::string& identifier)
{
    // Cells are registered under the empty kind, the one `dequeueReusableCellWithReuseIdentifier`
    // passes on.
    reuseQueue().registerFactory("", identifier, std::move(factory));
}

void CollectionView::registerClassForSupplementaryView(
    ReuseQueue::Factory factory, const std::string& kind, const std::string& identifier)
{
    reuseQueue().registerFactory(kind, identifier, std::move(factory));
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, IndexPath indexPath)
{
    return dequeueReusableSupplementaryViewOfKind("", identifier, indexPath);
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryViewOfKind(
    const std::string& kind, const std::string& identifier, IndexPath indexPath)
{
    auto reusable = std::dynamic_pointer_cast<CollectionReusableView>(dequeue(kind, identifier, true));
    // The layout gives the view its frame before the data source sees it, as the platform's.
    if (reusable) {
        // An element the layout doesn't place gets a zero rectangle, and the view then keeps the
        // frame it has.
        if (Rect frame = frameOfElement(kind, indexPath); !frame.isEmpty())
            reusable->setFrame(frame);
    }
    return reusable;
}

namespace {

// The lines from `first` up to `end` of a section's lines along the scroll direction.
struct LineSpan {
    std::int64_t first = 0;
    std::int64_t end = 0;
};

// One section's items in lines across the scroll direction, in (along, across) coordinates: `along`
// is where the section's items start, `across` the room across; places the items of the lines that
// meet `near` (along; all without it) or the one item `only`, and gives the extent along the lines.
template<class Place>
Float placeLines(std::int64_t items, Float along, Float acrossStart, Float across, Size item,
    Float itemSpacing, Float lineSpacing, std::optional<std::pair<Float, Float>> near,
    std::optional<std::int64_t> only, const Place& place)
{
    // Without this, no lines would give an extent of minus one line spacing and pull the following
    // content back.
    if (items <= 0)
        return 0;
    // item.width is the extent across, item.height along.
    Float step = item.width + itemSpacing;
    // The last item of a line needs no spacing after it, so one spacing is added to the room: with
    // 320 across, items of 100 and spacing 10, (320 + 10) / 110 gives 3 per line.
    Float fitting = step > 0 ? std::floor((across + itemSpacing) / step) : 1;
    // Compared as a Float first: a count past the items (or not a number) converts to nothing.
    std::int64_t perLine = fitting >= 1 && fitting < static_cast<Float>(items)
        ? static_cast<std::int64_t>(fitting)
        : fitting >= 1 ? items
                       : 1;
    // Rounds up: 10 items at 3 per line make 4 lines. perLine is at least 1 here, so the division
    // is defined even when an item is wider than the room.
    std::int64_t lines = items / perLine + (items % perLine ? 1 : 0);
    Float lineStep = item.height + lineSpacing;
    auto placeLine = [&](std::int64_t line, std::int64_t from, std::int64_t to) {
        for (std::int64_t index = std::max(from, line * perLine); index < std::min(to, (line + 1) * perLine);
             ++index)
            place(index, along + static_cast<Float>(line) * lineStep,
                acrossStart + static_cast<Float>(index - line * perLine) * step);
    };
    // An index outside the section places nothing, but the extent is still returned, so the
    // sections after it keep their positions.
    if (only) {
        if (*only >= 0 && *only < items)
            placeLine(*only / perLine, *only, *only + 1);
    } else {
        LineSpan span { 0, lines };
        // A line step of zero or less can't be divided by, so all lines are placed then.
        if (near && lineStep > 0) {
            // A line before and after the ones that meet the range; bounds past the lines (or not
            // numbers) are the lines' own.
            Float first = std::floor((near->first - along) / lineStep) - 1;
            Float end = std::ceil((near->second - along) / lineStep) + 1;
            span.first = first > 0
                ? (first < static_cast<Float>(lines) ? static_cast<std::int64_t>(first) : lines)
                : 0;
            span.end
                = end < static_cast<Float>(lines) ? (end > 0 ? static_cast<std::int64_t>(end) : 0) : lines;
            // Keeps end from falling before first, so a section away from the range gives an empty
            // span.
            span.end = std::max(span.end, span.first);
        }
        for (std::int64_t line = span.first; line < span.end; ++line)
            placeLine(line, 0, items);
    }
    // Counts all lines, not just those placed, so the content size doesn't depend on the area
    // asked for. Four lines of 50 with spacing 10 measure 230.
    auto lineCount = static_cast<Float>(lines);
    return lineCount * item.height + (lineCount - 1) * lineSpacing;
}

// Whether the element is wanted: every one, or the one asked for.
bool isWanted(const ElementKey* only, const std::string& kind, std::int64_t section)
{
    return !only || (only->kind == kind && only->indexPath.section == section);
}

} // namespace

std::vector<std::pair<ElementKey, Rect>> CollectionView::computeLayout(
    CoreGraphics::Size& contentSize, std::optional<Rect> area) const
{
    return layOut(contentSize, { .area = area, .only = nullptr });
}

Rect CollectionView::frameOfElement(const std::string& kind, IndexPath indexPath) const
{
    CoreGraphics::Size size;
    ElementKey key { kind, indexPath };
    // The pass still goes through all sections, since a position depends on the extents before it,
    // but it places elements only in the section asked for.
    for (const auto& [placed, frame] : layOut(size, { .area = std::nullopt, .only = &key })) {
        if (placed == key)
            return frame;
    }
    return Rect::zero();
}

std::vector<std::pair<ElementKey, Rect>> CollectionView::layOut(
    CoreGraphics::Size& contentSize, const Wanted& wanted) const
{
    if (m_layout->scrollDirection == CollectionViewScrollDirection::horizontal)
        return layOutHorizontally(contentSize, wanted);
    std::vector<std::pair<ElementKey, Rect>> frames;
    const auto& layout = *m_layout;
    Float width = bounds().width();
    Float y = 0;
    std::optional<std::pair<Float, Float>> near;
    if (wanted.area)
        near = std::pair { wanted.area->minY(), wanted.area->maxY() };
    // y runs down the content, and each part moves it on whether or not its element is wanted.
    // With a header of 40, a top inset of 10, lines measuring 230 and a bottom inset of 10, the
    // items start at 50 and the footer at 290.
    for (std::int64_t section = 0; section < numberOfSections(); ++section) {
        if (layout.headerReferenceSize.height > 0) {
            // The area isn't consulted here: when no single element is asked for, the headers and
            // footers of all sections are returned, and only items are narrowed to the area.
            if (isWanted(wanted.only, std::string(CollectionElementKindSectionHeader), section))
                frames.push_back({ { std::string(CollectionElementKindSectionHeader), { section, 0 } },
                    { 0, y, width, layout.headerReferenceSize.height } });
            y += layout.headerReferenceSize.height;
        }
        y += layout.sectionInset.top;
        bool items = isWanted(wanted.only, "", section);
        std::optional<std::int64_t> only;
        // -1 matches no item, so other sections are measured but place nothing. Leaving `only`
        // empty would place their items.
        if (wanted.only)
            only = items ? wanted.only->indexPath.item : -1;
        y += placeLines(numberOfItemsInSection(section), y, layout.sectionInset.left,
            width - layout.sectionInset.left - layout.sectionInset.right, layout.itemSize,
            layout.minimumInteritemSpacing, layout.minimumLineSpacing, near, only,
            [&](std::int64_t item, Float along, Float across) {
                frames.push_back({ { "", { section, item } },
                    { across, along, layout.itemSize.width, layout.itemSize.height } });
            });
        y += layout.sectionInset.bottom;
        if (layout.footerReferenceSize.height > 0) {
            if (isWanted(wanted.only, std::string(CollectionElementKindSectionFooter), section))
                frames.push_back({ { std::string(CollectionElementKindSectionFooter), { section, 0 } },
                    { 0, y, width, layout.footerReferenceSize.height } });
            y += layout.footerReferenceSize.height;
        }
    }
    // The content is as wide as the bounds, so it extends past them only vertically.
    contentSize = { width, y };
    return frames;
}

std::vector<std::pair<ElementKey, Rect>> CollectionView::layOutHorizontally(
    CoreGraphics::Size& contentSize, const Wanted& wanted) const
{
    std::vector<std::pair<ElementKey, Rect>> frames;
    const auto& layout = *m_layout;
    Float height = bounds().height();
    Float x = 0;
    std::optional<std::pair<Float, Float>> near;
    if (wanted.area)
        near = std::pair { wanted.area->minX(), wanted.area->maxX() };
    // Sections stand side by side: the left and right insets move x on, while the top and bottom
    // ones reduce the room across.
    for (std::int64_t section = 0; section < numberOfSections(); ++section) {
        x += layout.sectionInset.left;
        std::optional<std::int64_t> only;
        if (wanted.only)
            only = isWanted(wanted.only, "", section) ? wanted.only->indexPath.item : -1;
        // Width and height are swapped, since lines are columns here. Items 100 wide and 50 high
        // go in as 50 across and 100 along; with 170 of room and spacing 10, (170 + 10) / 60 puts
        // 3 in a column. The callback swaps the coordinates back, along to x and across to y.
        x += placeLines(numberOfItemsInSection(section), x, layout.sectionInset.top,
            height - layout.sectionInset.top - layout.sectionInset.bottom,
            { layout.itemSize.height, layout.itemSize.width }, layout.minimumInteritemSpacing,
            layout.minimumLineSpacing, near, only, [&](std::int64_t item, Float along, Float across) {
                frames.push_back({ { "", { section, item } },
                    { along, across, layout.itemSize.width, layout.itemSize.height } });
            });
        x += layout.sectionInset.right;
    }
    contentSize = { x, height };
    return frames;
}

std::shared_ptr<View> CollectionView::makeElement(const ElementKey& key)
{
    auto source = dataSource();
    if (!source)
        return nullptr;
    // The empty kind asks the source for a cell, any other kind for a supplementary view.
    if (key.kind.empty())
        return source->collectionViewCellForItemAt(*this, key.indexPath);
    return source->collectionViewViewForSupplementaryElement(*this, key.kind, key.indexPath);
}

void CollectionView::showSelected(View& cell, bool selected)
{
    // A view that isn't a CollectionViewCell has no selected state to set here and is left as it
    // is.
    if (auto* collectionCell = dynamic_cast<CollectionViewCell*>(&cell))
        collectionCell->setSelected(selected);
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(IndexPath indexPath) const
{
    // Looks among the visible views only, so it gives null for an item that isn't among them and
    // doesn't ask the data source to make one.
    return std::dynamic_pointer_cast<CollectionViewCell>(visible().find("", indexPath));
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const
{
    std::vector<std::shared_ptr<CollectionViewCell>> cells;
    // A view of another class gives a null entry rather than being left out, so the positions
    // match those in `indexPathsForVisibleItems`, which walks the same list.
    for (const auto& [indexPath, view] : visibleCellViews())
        cells.push_back(std::dynamic_pointer_cast<CollectionViewCell>(view));
    return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    std::vector<IndexPath> paths;
    for (const auto& [indexPath, view] : visibleCellViews())
        paths.push_back(indexPath);
    return paths;
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryViewForElementKind(
    const std::string& kind, IndexPath indexPath) const
{
    // The empty kind stands for cells, so it is turned away here instead of finding one.
    return kind.empty() ? nullptr
                        : std::dynamic_pointer_cast<CollectionReusableView>(visible().find(kind, indexPath));
}

std::vector<std::shared_ptr<CollectionReusableView>> CollectionView::visibleSupplementaryViewsOfKind(
    const std::string& kind) const
{
    std::vector<std::shared_ptr<CollectionReusableView>> views;
    for (const auto& [key, view] : visible().elements()) {
        if (!kind.empty() && key.kind == kind)
            views.push_back(std::dynamic_pointer_cast<CollectionReusableView>(view));
    }
    return views;
}

void CollectionView::userSelectItemAtIndexPath(IndexPath indexPath)
{
    auto delegate = this->delegate();
    // Asked before `tap` changes the selection, so a refusal leaves it untouched. A delegate that
    // gives no answer allows the selection.
    if (delegate && !delegate->collectionViewShouldSelectItemAt(*this, indexPath).value_or(true))
        return;
    // `tap` decides between selecting and deselecting, and the delegate is told afterwards. Any
    // other result sends it nothing.
    auto result = tap(indexPath);
    if (delegate && result == TapResult::selected)
        delegate->collectionViewDidSelectItemAt(*this, indexPath);
    else if (delegate && result == TapResult::deselected)
        delegate->collectionViewDidDeselectItemAt(*this, indexPath);
}

} // namespace UIKit
