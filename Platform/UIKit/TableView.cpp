/*
 * Stacks a table's rows, section headers and footers in one column and keeps the row counts,
 * selection and reuse queue behind them. reloadData only drops state and marks the counts stale;
 * the next count or layout asks the data source again through reloadIfNeeded. Each layout computes
 * every frame, updates the content size, then hands the frames and bounds to m_visible, which asks
 * back for views: cells from the data source, headers and footers from the delegate. Selection is
 * held by index path in m_selected, not in the cells, so it outlasts them. Selecting from the
 * program is silent, while userSelectRowAtIndexPath wraps the same calls and tells the delegate.
 */
#include "Platform/UIKit/TableView.h"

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
    // The constructor is out of make_shared's reach, hence plain new; the content view goes in
    // after a shared_ptr owns the cell.
    auto cell = std::shared_ptr<TableViewCell>(new TableViewCell(frame));
    cell->addSubview(cell->m_contentView);
    return cell;
}

TableViewCell::TableViewCell(Rect frame)
    : View(frame)
    , m_contentView(View::create({ { 0, 0 }, frame.size }))
{ }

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
    : ScrollView(frame)
    , m_visible([](const std::string& kind) { return kind.empty() ? kind : std::string(headerFooterQueue); })
{ }

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    reloadData();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate)
{
    m_delegate = delegate;
    // Locking converts to the base delegate type without keeping a strong reference past this
    // statement.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
}

void TableView::setRowHeight(Float height)
{
    // Heights below 0 are taken as 0, which keeps y in computeLayout from moving back up.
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

// Does not ask the data source for anything yet, so several reloads in a row cost one recount. The
// selection is dropped because an index path may name a different row afterwards.
void TableView::reloadData()
{
    m_visible.clear(m_reuseQueue);
    m_selected.clear();
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::reloadIfNeeded() const
{
    if (!m_needsReload)
        return;
    // Lowered before the data source is called: if it asks this table for its counts while
    // answering, a flag still raised would recurse without end. Such a nested call sees the counts
    // gathered so far, for example one section while section 1 is being asked about.
    m_needsReload = false;
    m_rowCounts.clear();
    auto source = dataSource();
    // Without a source the table has no sections, and the flag stays down until reloadData raises
    // it again.
    if (!source)
        return;
    // Counting happens lazily inside const getters, but the data source's methods take a non-const
    // table.
    auto& self = const_cast<TableView&>(*this);
    // No answer gives 1 section and a negative answer gives 0; row counts below are held to 0 or
    // more in the same way.
    auto sections = std::max<std::int64_t>(source->numberOfSectionsInTableView(self).value_or(1), 0);
    for (std::int64_t section = 0; section < sections; ++section)
        m_rowCounts.push_back(std::max<std::int64_t>(source->tableViewNumberOfRowsInSection(self, section), 0));
}

std::int64_t TableView::numberOfSections() const
{
    reloadIfNeeded();
    return static_cast<std::int64_t>(m_rowCounts.size());
}

std::int64_t TableView::numberOfRowsInSection(std::int64_t section) const
{
    reloadIfNeeded();
    // A section out of range has 0 rows, so callers need not check it before asking.
    return section >= 0 && section < numberOfSections() ? m_rowCounts[static_cast<std::size_t>(section)] : 0;
}

void TableView::registerClassForCellReuseIdentifier(ReuseQueue::Factory factory, const std::string& identifier)
{
    m_reuseQueue.registerFactory("", identifier, std::move(factory));
}

void TableView::registerClassForHeaderFooterViewReuseIdentifier(ReuseQueue::Factory factory, const std::string& identifier)
{
    m_reuseQueue.registerFactory(headerFooterQueue, identifier, std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier, IndexPath indexPath)
{
    auto view = m_reuseQueue.dequeue("", identifier);
    if (!view)
        failUnregisteredIdentifier("", identifier);
    auto cell = std::dynamic_pointer_cast<TableViewCell>(view);
    if (cell) {
        // The zero rect returned for a row the table does not have counts as empty, so the cell
        // keeps its own frame.
        Rect frame = rectForRowAtIndexPath(indexPath);
        if (!frame.isEmpty())
            cell->setFrame(frame);
    }
    return cell;
}

std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier)
{
    return std::dynamic_pointer_cast<TableViewHeaderFooterView>(m_reuseQueue.dequeue(headerFooterQueue, identifier));
}

// Places elements with a running y. With headers of 30, rows of 44, no footers and sections of 2
// and 0 rows, the headers lie at 0 and 118, the rows at 30 and 74, and the height is 148: a
// section without rows still has its header.
std::vector<std::pair<ElementKey, Rect>> TableView::computeLayout(Float& height) const
{
    std::vector<std::pair<ElementKey, Rect>> frames;
    Float width = bounds().width();
    Float y = 0;
    for (std::int64_t section = 0; section < numberOfSections(); ++section) {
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
    height = y;
    return frames;
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    Float height = 0;
    auto frames = computeLayout(height);
    // Layout runs after every scroll, and scrolling alone leaves the size equal, so the setter is
    // skipped then.
    if (contentSize() != CoreGraphics::Size { bounds().width(), height })
        setContentSize({ bounds().width(), height });
    // Locked once for the whole pass: the callback below captures these by reference, and they
    // keep both objects alive while it runs.
    auto source = dataSource();
    auto delegate = this->delegate();
    m_visible.update(*this, frames, bounds(), m_reuseQueue, [&](const ElementKey& key) -> std::shared_ptr<View> {
        if (key.kind.empty()) {
            if (!source)
                return nullptr;
            auto cell = source->tableViewCellForRowAt(*this, key.indexPath);
            // A reused cell may have shown another row, so its selected state is set either way
            // from m_selected, not only when true.
            if (cell)
                cell->setSelected(m_selected.contains(key.indexPath));
            return cell;
        }
        if (!delegate)
            return nullptr;
        return key.kind == headerKind ? delegate->tableViewViewForHeaderInSection(*this, key.indexPath.section)
                                      : delegate->tableViewViewForFooterInSection(*this, key.indexPath.section);
    });
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath indexPath) const
{
    return std::dynamic_pointer_cast<TableViewCell>(m_visible.find("", indexPath));
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const
{
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [key, view] : m_visible.elements()) {
        // The visible elements include headers and footers; only the empty kind is a row.
        if (key.kind.empty())
            cells.push_back(std::dynamic_pointer_cast<TableViewCell>(view));
    }
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPath> paths;
    for (const auto& [key, view] : m_visible.elements()) {
        if (key.kind.empty())
            paths.push_back(key.indexPath);
    }
    return paths;
}

std::shared_ptr<View> TableView::headerViewForSection(std::int64_t section) const
{
    return m_visible.find(headerKind, { section, 0 });
}

std::shared_ptr<View> TableView::footerViewForSection(std::int64_t section) const
{
    return m_visible.find(footerKind, { section, 0 });
}

// Computes the whole layout and searches it, so the cost grows with the number of rows; avoid
// calling it in a loop over them.
Rect TableView::rectForRowAtIndexPath(IndexPath indexPath) const
{
    Float height = 0;
    for (const auto& [key, frame] : computeLayout(height)) {
        if (key.kind.empty() && key.indexPath == indexPath)
            return frame;
    }
    return Rect::zero();
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const
{
    if (m_selected.empty())
        return std::nullopt;
    return *m_selected.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const
{
    return { m_selected.begin(), m_selected.end() };
}

void TableView::selectRowAtIndexPath(IndexPath indexPath, bool animated, ScrollPosition position)
{
    // The section is checked before its rows are counted. A refused row leaves the selection and
    // the scroll position alone.
    if (!m_allowsSelection || indexPath.section < 0 || indexPath.item < 0 || indexPath.section >= numberOfSections()
        || indexPath.item >= numberOfRowsInSection(indexPath.section))
        return;
    if (!m_allowsMultipleSelection) {
        // Loops over a copy, since deselecting erases from m_selected. The row being selected is
        // skipped, so its cell is not switched off and on again.
        for (auto selected : indexPathsForSelectedRows()) {
            if (selected != indexPath)
                deselectRowAtIndexPath(selected, animated);
        }
    }
    m_selected.insert(indexPath);
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true);
    if (position == ScrollPosition::none)
        return;
    Rect frame = rectForRowAtIndexPath(indexPath);
    // Positions other than centered and bottom put the row at the top. For row 20 of 100, each 44
    // high, in a view 440 high without insets or headers, top gives 880, centered 902 - 220 = 682
    // and bottom 924 - 440 = 484.
    Float y = frame.minY();
    if (position == ScrollPosition::centeredVertically)
        y = frame.midY() - bounds().height() / 2;
    else if (position == ScrollPosition::bottom)
        y = frame.maxY() - bounds().height();
    // Keeps the target where dragging could rest: in that table, row 99 at the top would need 4356
    // but stops at 3960, and row 0 centered would need -198 but stops at 0.
    setContentOffset({ contentOffset().x, std::clamp(y, minimumContentOffset().y, maximumContentOffset().y) }, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath indexPath, bool /*animated*/)
{
    // A row that was not selected leaves its cell untouched. For a selected row off screen only
    // the set changes, and its cell picks that up when it is next made.
    if (m_selected.erase(indexPath) == 0)
        return;
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false);
}

void TableView::userSelectRowAtIndexPath(IndexPath indexPath)
{
    auto delegate = this->delegate();
    if (delegate && !delegate->tableViewShouldHighlightRowAt(*this, indexPath).value_or(true))
        return;
    // Only with multiple selection does a second tap deselect. With single selection the row stays
    // selected and the delegate is told of the selection again.
    if (m_allowsMultipleSelection && m_selected.contains(indexPath)) {
        deselectRowAtIndexPath(indexPath, false);
        if (delegate)
            delegate->tableViewDidDeselectRowAt(*this, indexPath);
        return;
    }
    selectRowAtIndexPath(indexPath, false, ScrollPosition::none);
    // Selecting may have been refused, for a missing row or with selection turned off, so the
    // delegate hears only if the row is really in the set.
    if (delegate && m_selected.contains(indexPath))
        delegate->tableViewDidSelectRowAt(*this, indexPath);
}

} // namespace UIKit
