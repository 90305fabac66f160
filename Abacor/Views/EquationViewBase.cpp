/*
 * Moves cells between the host's data source, the scroll view and a reuse pool, and turns gestures
 * on them into delegate calls. On a reload the derived view calls detachCells, then attachCells;
 * the latter asks the data source for each cell, and the data source can get one from dequeCell,
 * which prefers the pool. Two pairs of sequences must stay in step: the pool with its label
 * widths, and the visible cells with their concrete pointers. The selection and the data source's
 * state decide where the cursor goes and whether it shows.
 */
#include "Abacor/Views/EquationViewBase.h"

#include "Abacor/Shared/FrameLayout.h"
#include "Abacor/Views/EquationViewCell.h"
#include "Abacor/Views/EquationViewCellPool.h"
#include "Platform/Foundation/Runtime/NotificationCenter.h"
#include "Platform/Swift/FatalError.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Abacor {

EquationViewBase::EquationViewBase(EquationViewCellClass defaultCellClass)
    : UIKit::View(CoreGraphics::Rect::zero())
    , m_defaultCellClass(std::move(defaultCellClass))
    , m_scrollView(UIKit::ScrollView::create())
    , m_cursorView(EquationCursorView::create({ 0, 0, 2, 0 }))
{ }

void EquationViewBase::setUp(const std::shared_ptr<EquationViewBase>& view)
{
    view->m_scrollView->setInsetsLayoutMarginsFromSafeArea(false);
    view->addSubview(view->m_scrollView);
    EquationCursorView::startBlinking(view->m_cursorView);
    view->m_scrollView->addSubview(view->m_cursorView);
}

std::weak_ptr<EquationViewBase> EquationViewBase::weakSelf() const
{
    return std::static_pointer_cast<EquationViewBase>(sharedView());
}

UIKit::View& EquationViewBase::viewOf(EquationViewCellType& cell)
{
    return EquationViewCellPool::viewOf(cell);
}

void EquationViewBase::registerClass(EquationViewCellClass cellClass, QVCalculatorOperatorType type)
{
    m_registeredCellClasses.try_emplace(type, std::move(cellClass));
}

std::shared_ptr<EquationViewCellType> EquationViewBase::dequeCell(QVCalculatorOperatorType type)
{
    // The callback drops the width at the position the cell is taken from. Without it, later
    // widths would belong to the wrong pooled cells.
    if (auto cell = EquationViewCellPool::take(
            m_reusableCells,
            [type](const EquationViewCellType& pooled) { return pooled.operatorType() == type; },
            [&](std::size_t position) { m_pooledLabelWidths.erase(position); }))
        return cell;

    auto registered = m_registeredCellClasses.find(type);
    const EquationViewCellClass& cellClass
        = registered != m_registeredCellClasses.end() ? registered->second : m_defaultCellClass;
    auto cell = cellClass(type, fontForNewCell());
    if (!cell)
        Swift::fatalError(
            "The cell class made no cell for type " + std::to_string(static_cast<std::int64_t>(type)));
    UIKit::View& cellView = viewOf(*cell);
    // The tap recognizer is added only when a cell is made; a cell taken from the pool returned
    // above and still has its own, so reuse never stacks a second one.
    auto tap = UIKit::TapGestureRecognizer::create();
    tap->addTarget(weakSelf().lock(), &EquationViewBase::didSelectCell);
    cellView.addGestureRecognizer(tap);
    // One long-press recognizer serves the whole view and is added along with the first cell made,
    // so until then a long press does nothing.
    if (!m_longPressRecognizer) {
        m_longPressRecognizer = UIKit::LongPressGestureRecognizer::create();
        m_longPressRecognizer->addTarget(weakSelf().lock(), &EquationViewBase::didLongPressEquationView);
        addGestureRecognizer(m_longPressRecognizer);
    }
    // Remembered by address so that attachCells can tell a cell made here from one the host built
    // itself; the pointer is compared, not followed.
    m_madeCells.insert(cell.get());
    return cell;
}

void EquationViewBase::applyCursorHiding()
{
    m_cursorView->setHidden(!m_dataSource || m_dataSource->equationFinished() || !m_enableCursor);
}

void EquationViewBase::setEnableCursor(bool enable)
{
    m_enableCursor = enable;
    applyCursorHiding();
}

void EquationViewBase::setSelectedIndex(std::optional<AbacorIndex> index)
{
    m_selectedIndex = std::move(index);
    applyCursorHiding();
    // The layout pass is what moves the cursor; nothing is placed here.
    setNeedsLayout();
}

void EquationViewBase::setDataSource(std::shared_ptr<EquationViewDataSourceType> dataSource)
{
    m_dataSource = std::move(dataSource);
    reloadData();
}

// The change may swap the data source or alter it in place. The reload follows either way, as no
// comparison is made.
void EquationViewBase::modifyDataSource(
    const std::function<void(std::shared_ptr<EquationViewDataSourceType>&)>& change)
{
    change(m_dataSource);
    reloadData();
}

namespace {

// A cell without a label still yields an entry, NaN, so that the widths keep one slot per pooled
// cell.
double labelWidthOf(const EquationViewCellType& cell)
{
    const auto& label = cell.label();
    return label ? label->bounds().width() : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

void EquationViewBase::detachCells()
{
    // The widths are read as the cells leave: nothing lays a pooled cell out again.
    for (const auto& cell : m_visibleCells)
        m_pooledLabelWidths.append(labelWidthOf(*cell));
    EquationViewCellPool::detach(m_visibleCells, m_reusableCells,
        [&](std::size_t index) -> UIKit::View& { return visibleView(index); });
    // Cleared only after the detach, whose callback finds each cell's view through this list. The
    // raw pointers must not outlive the visible cells they were taken from.
    m_shownCells.clear();
}

void EquationViewBase::attachCells()
{
    if (!m_dataSource)
        return;
    const std::int64_t count = m_dataSource->numberOfItems();
    // Held strongly for the whole walk, so the delegate cannot disappear between two cells.
    auto delegate = this->delegate();
    for (std::int64_t index = 0; index < count; ++index) {
        // The data source receives this view and may call dequeCell on it, so the pool and its
        // widths can change during this call.
        auto cell = m_dataSource->cell(index, *this);
        auto* shownCell = dynamic_cast<EquationViewCell*>(cell.get());
        if (!shownCell) {
            // The walk ends here. A cell of ours goes back to the pool, so none is ever lost.
            if (cell && m_madeCells.contains(cell.get())) {
                m_pooledLabelWidths.append(labelWidthOf(*cell));
                m_reusableCells.push_back(std::move(cell));
            }
            // Stopping, rather than skipping the item, keeps a cell's position among the visible
            // cells equal to its item index, which selectedVisibleCell and didSelectCell rely on.
            break;
        }
        // The font and the shrinking flag are set before the delegate hears of the cell, so the
        // delegate sees it as prepared by the derived view.
        willAttach(*cell);
        // The cell's view, found once: the layout reads it for every cell.
        m_shownCells.push_back(shownCell);
        EquationViewCellPool::show(
            cell, *shownCell, index, m_visibleCells, *m_scrollView, [&](EquationViewCellType& shown) {
                if (delegate)
                    delegate->equationWillDisplay(*this, shown, index);
            });
    }
}

// The index is not checked: callers must stay below the number of visible cells.
UIKit::View& EquationViewBase::visibleView(std::size_t index) const
{
    return *m_shownCells[index];
}

void EquationViewBase::markChangedCellsForLayout()
{
    for (EquationViewCell* cell : m_shownCells)
        cell->setNeedsLayoutIfContentChanged();
}

void EquationViewBase::sizeCell(UIKit::View& cell, double width, double height)
{
    if (cell.bounds().size == CoreGraphics::Size { width, height } && !EquationViewCellPool::changesAnimate())
        return;
    setWidthHeight(cell, width, height);
}

void EquationViewBase::placeCell(UIKit::View& cell, double left, double top)
{
    if (cell.frame().origin == CoreGraphics::Point { left, top } && !EquationViewCellPool::changesAnimate())
        return;
    setLeftTop(cell, left, top);
}

std::shared_ptr<EquationViewCellType> EquationViewBase::cell(std::int64_t index) const
{
    return EquationViewCellPool::shownAt(m_visibleCells, index);
}

// The host's index may point past the row, for instance at item 3 when only items 0 to 2 are
// shown. That gives null, which callers treat like no selection.
EquationViewCellType* EquationViewBase::selectedVisibleCell() const
{
    if (!m_selectedIndex || m_selectedIndex->itemIndex() < 0
        || m_selectedIndex->itemIndex() >= static_cast<std::int64_t>(m_visibleCells.size()))
        return nullptr;
    return m_visibleCells[static_cast<std::size_t>(m_selectedIndex->itemIndex())].get();
}

void EquationViewBase::didSelectCell(UIKit::GestureRecognizer& recognizer)
{
    if (!m_dataSource)
        return;
    auto view = recognizer.view();
    auto* cell = dynamic_cast<EquationViewCellType*>(view.get());
    // A cell loses its index when it is pooled, so a tap reported for such a cell ends here.
    if (!cell || !cell->index())
        return;
    const std::int64_t cellIndex = *cell->index();
    std::int64_t item;
    std::int64_t offset;
    // With 5 items of which 2 are extra, the last equation item is 5 - 2 - 1 = 2. If that cell has
    // 4 selectable indices, the offset is 3.
    if (m_dataSource->isIndexOutsideEquation(cellIndex)) {
        // A tap on "=" or the result puts the cursor at the end of the last item.
        item = m_dataSource->numberOfItems() - m_dataSource->extraNonEquationCellsAddedAtTheEnd() - 1;
        // The item is -1 when there are only extra cells, and can lie past the visible cells when
        // attachCells stopped early.
        if (item < 0 || item >= static_cast<std::int64_t>(m_visibleCells.size()))
            return;
        offset = std::max<std::int64_t>(
            m_visibleCells[static_cast<std::size_t>(item)]->selectableIndices() - 1, 0);
    } else {
        item = std::max<std::int64_t>(cellIndex, 0);
        // The tap is located in the cell's own coordinates, and a negative answer counts as 0.
        offset = std::max<std::int64_t>(cell->cursorIndex(recognizer.location(view.get())), 0);
    }
    if (auto delegate = this->delegate())
        delegate->equationDidSelect(*this, AbacorIndex(item, offset));
}

void EquationViewBase::didLongPressEquationView(UIKit::GestureRecognizer& recognizer)
{
    if (auto delegate = this->delegate())
        if (auto* longPress = dynamic_cast<UIKit::LongPressGestureRecognizer*>(&recognizer))
            delegate->equationDidLongPress(*longPress);
    // Posted whether or not there is a delegate, so observers do not depend on one.
    Foundation::NotificationCenter::defaultCenter().post(std::string(equationViewLongPressNotificationName));
}

} // namespace Abacor
