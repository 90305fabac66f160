/*
 * Fills in the table's part of an indexed scroll view: how many rows each section has, where every
 * row, header and footer lies, and which view shows each. Counts and cells come from the data
 * source, header and footer views from the delegate, both held weakly and locked when needed. An
 * element is known by its kind and index path: rows have the empty kind, while headers and footers
 * have their own kinds and item 0. The keys built in computeLayout are the ones makeElement and
 * the lookups rely on, so they must change together.
 */
#include "Platform/UIKit/Scrolling/TableView.h"

#include <algorithm>

namespace UIKit {

using CoreGraphics::Float;
using CoreGraphics::Rect;
using Foundation::IndexPath;

namespace {

constexpr const char* headerKind = "header";
constexpr const char* footerKind = "footer";
// Headers and footers share one queue, as they share one registration.
constexpr const char* headerFooterQueue = "headerFooter";

} // namespace

std::shared_ptr<TableViewCell> TableViewCell::create(Rect frame)
{
    // Plain new, because make_shared cannot reach a protected constructor. The content view is
    // added only once a shared_ptr owns the cell.
    auto cell = std::shared_ptr<TableViewCell>(new TableViewCell(frame));
    cell->addSubview(cell->m_contentView);
    return cell;
}

TableViewCell::TableViewCell(Rect frame)
    : View(frame)
    , m_contentView(View::create({ { 0, 0 }, frame.size }))
{ }

// Keeps the content view filling the cell from its top-left corner, so it follows when dequeuing
// gives the cell its row's frame.
void TableViewCell::layoutSubviews()
{
    View::layoutSubviews();
    m_contentView->setFrame({ { 0, 0 }, bounds().size });
}

std::shared_ptr<TableViewHeaderFooterView> TableViewHeaderFooterView::create(Rect frame)
{
    return std::shared_ptr<TableViewHeaderFooterView>(new TableViewHeaderFooterView(frame));
}

TableViewHeaderFooterView::TableViewHeaderFooterView(Rect frame)
    : View(frame)
{ }

std::shared_ptr<TableView> TableView::create(Rect frame)
{
    auto view = std::shared_ptr<TableView>(new TableView(frame));
    ScrollView::setUp(view);
    return view;
}

TableView::TableView(Rect frame)
    : IndexedScrollView(frame, VisibleElements([](const std::string& kind) {
        // Maps an element's kind to its reuse queue: rows stay in the empty-named queue, "header"
        // and "footer" both become "headerFooter". These names must match those the register and
        // dequeue methods pass.
        return kind.empty() ? kind : std::string(headerFooterQueue);
    }))
{ }

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    reloadData();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate)
{
    m_delegate = delegate;
    // The base keeps its own weak pointer of the wider type. The shared_ptr from lock() lasts only
    // for this statement, so the table does not keep the delegate alive; an expired delegate
    // clears the scroll delegate too.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
}

void TableView::setRowHeight(Float height)
{
    // A negative height becomes 0, so positions in computeLayout never run backwards.
    m_rowHeight = std::max<Float>(height, 0);
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(Float height)
{
    m_sectionHeaderHeight = std::max<Float>(height, 0);
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(Float height)
{
    m_sectionFooterHeight = std::max<Float>(height, 0);
    setNeedsLayout();
}

std::vector<std::int64_t> TableView::countsFromDataSource()
{
    std::vector<std::int64_t> counts;
    if (auto source = dataSource()) {
        // No answer means one section, but no data source at all leaves the counts empty, which is
        // no sections.
        auto sections = source->numberOfSectionsInTableView(*this).value_or(1);
        for (std::int64_t section = 0; section < sections; ++section)
            counts.push_back(source->tableViewNumberOfRowsInSection(*this, section));
    }
    return counts;
}

void TableView::registerClassForCellReuseIdentifier(
    ReuseQueue::Factory factory, const std::string& identifier)
{
    reuseQueue().registerFactory("", identifier, std::move(factory));
}

void TableView::registerClassForHeaderFooterViewReuseIdentifier(
    ReuseQueue::Factory factory, const std::string& identifier)
{
    reuseQueue().registerFactory(headerFooterQueue, identifier, std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(
    const std::string& identifier, IndexPath indexPath)
{
    auto cell = std::dynamic_pointer_cast<TableViewCell>(dequeue("", identifier, true));
    if (cell) {
        // An empty frame, as with a row height of 0, is not applied; the cell then keeps the frame
        // it came with.
        if (Rect frame = rectForRowAtIndexPath(indexPath); !frame.isEmpty())
            cell->setFrame(frame);
    }
    return cell;
}

std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterViewWithIdentifier(
    const std::string& identifier)
{
    return std::dynamic_pointer_cast<TableViewHeaderFooterView>(
        dequeue(headerFooterQueue, identifier, false));
}

// Walks down the sections with a running y. With headers of 20, rows of 44, footers of 10 and
// sections of 2 and 1 rows, section 0 has its header at 0, rows at 20 and 64 and footer at 108;
// section 1 starts at 118 and the content is 192 high.
std::vector<std::pair<ElementKey, Rect>> TableView::computeLayout(
    CoreGraphics::Size& contentSize, std::optional<Rect> /*area*/) const
{
    std::vector<std::pair<ElementKey, Rect>> frames;
    Float width = bounds().width();
    Float y = 0;
    for (std::int64_t section = 0; section < numberOfSections(); ++section) {
        // A height of 0 gives no element at all, rather than an empty one, so there is no key for
        // which to ask the delegate.
        if (m_sectionHeaderHeight > 0) {
            frames.push_back({ { headerKind, { section, 0 } }, { 0, y, width, m_sectionHeaderHeight } });
            y += m_sectionHeaderHeight;
        }
        for (std::int64_t row = 0; row < numberOfRowsInSection(section); ++row) {
            frames.push_back({ { "", { section, row } }, { 0, y, width, m_rowHeight } });
            y += m_rowHeight;
        }
        if (m_sectionFooterHeight > 0) {
            frames.push_back({ { footerKind, { section, 0 } }, { 0, y, width, m_sectionFooterHeight } });
            y += m_sectionFooterHeight;
        }
    }
    contentSize = { width, y };
    return frames;
}

std::shared_ptr<View> TableView::makeElement(const ElementKey& key)
{
    if (key.kind.empty()) {
        auto source = dataSource();
        return source ? source->tableViewCellForRowAt(*this, key.indexPath) : nullptr;
    }
    auto delegate = this->delegate();
    if (!delegate)
        return nullptr;
    // computeLayout makes just three kinds, so what is neither a row nor a header is a footer.
    return key.kind == headerKind ? delegate->tableViewViewForHeaderInSection(*this, key.indexPath.section)
                                  : delegate->tableViewViewForFooterInSection(*this, key.indexPath.section);
}

void TableView::showSelected(View& cell, bool selected)
{
    if (auto* tableCell = dynamic_cast<TableViewCell*>(&cell))
        tableCell->setSelected(selected);
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath indexPath) const
{
    return std::dynamic_pointer_cast<TableViewCell>(visible().find("", indexPath));
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const
{
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [indexPath, view] : visibleCellViews())
        cells.push_back(std::dynamic_pointer_cast<TableViewCell>(view));
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPath> paths;
    for (const auto& [indexPath, view] : visibleCellViews())
        paths.push_back(indexPath);
    return paths;
}

std::shared_ptr<View> TableView::headerViewForSection(std::int64_t section) const
{
    // Item 0 matches the key computeLayout gives a section's header; any other item would find
    // nothing.
    return visible().find(headerKind, { section, 0 });
}

std::shared_ptr<View> TableView::footerViewForSection(std::int64_t section) const
{
    return visible().find(footerKind, { section, 0 });
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const
{
    auto selected = selectedIndexPaths();
    if (selected.empty())
        return std::nullopt;
    return selected.front();
}

void TableView::userSelectRowAtIndexPath(IndexPath indexPath)
{
    // The local shared_ptr keeps the delegate alive across the question, the tap and the answer. A
    // refusal returns before tap, leaving the selection as it was.
    auto delegate = this->delegate();
    if (delegate && !delegate->tableViewShouldHighlightRowAt(*this, indexPath).value_or(true))
        return;
    auto result = tap(indexPath);
    if (delegate && result == TapResult::selected)
        delegate->tableViewDidSelectRowAt(*this, indexPath);
    else if (delegate && result == TapResult::deselected)
        delegate->tableViewDidDeselectRowAt(*this, indexPath);
}

} // namespace UIKit
