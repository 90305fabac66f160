#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Views/EquationCursorView.h"
#include "Abacor/Views/EquationViewCellPool.h"
#include "Abacor/Views/EquationViewContracts.h"
#include "Platform/UIKit/Scrolling/ScrollView.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Abacor {

class EquationViewCell;

// What the one-line and the vertical equation views share: the cells of the host's data source in a
// scroll view, pooled by item type and reused, never discarded (a cell is visible or pooled); the
// cell classes registered per type; the blinking cursor, hidden without a data source, for a
// finished equation or when not enabled; taps on cells become an AbacorIndex for the delegate; a
// long press goes to the delegate and is posted as "EquationViewLongPress". The views lay the cells
// out their own way. Main thread only. Built only in code.
class ABACOR_EXPORT EquationViewBase : public UIKit::View, public EquationViewType {
public:
    static constexpr std::string_view equationViewLongPressNotificationName = "EquationViewLongPress";

    // The first registration for a type wins; later ones are ignored.
    void registerClass(EquationViewCellClass cellClass, QVCalculatorOperatorType type);
    // A pooled cell of the type (prepared for reuse), or a new one with the view's font for new cells.
    // Stops when the cell class makes no cell or one that is no view.
    std::shared_ptr<EquationViewCellType> dequeCell(QVCalculatorOperatorType type) override;
    // Builds every cell again from the data source.
    virtual void reloadData() = 0;
    // The shown cell at a position of visibleCells; stops outside them.
    std::shared_ptr<EquationViewCellType> cell(std::int64_t index) const;

    const std::shared_ptr<UIKit::ScrollView>& scrollView() const noexcept { return m_scrollView; }
    const std::shared_ptr<EquationCursorView>& cursorView() const noexcept { return m_cursorView; }
    // The cursor's size when it does not fill a cell (zero, so invisible, until the host sets it).
    CoreGraphics::Size cursorViewDefaultSize() const noexcept { return m_cursorViewDefaultSize; }
    void setCursorViewDefaultSize(CoreGraphics::Size size) { m_cursorViewDefaultSize = size; }
    std::shared_ptr<EquationViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<EquationViewDelegate> delegate) { m_delegate = std::move(delegate); }
    bool enableCursor() const noexcept { return m_enableCursor; }
    // Applies the cursor's hiding rule.
    void setEnableCursor(bool enable);
    const std::optional<AbacorIndex>& selectedIndex() const noexcept { return m_selectedIndex; }
    // The hiding rule, then a layout pass is asked for.
    void setSelectedIndex(std::optional<AbacorIndex> index);
    const std::vector<std::shared_ptr<EquationViewCellType>>& visibleCells() const noexcept
    {
        return m_visibleCells;
    }
    // The detached cells, in the order they were pooled.
    const std::deque<std::shared_ptr<EquationViewCellType>>& reusableCells() const noexcept
    {
        return m_reusableCells;
    }
    const std::shared_ptr<EquationViewDataSourceType>& dataSource() const noexcept { return m_dataSource; }
    // Reloads.
    void setDataSource(std::shared_ptr<EquationViewDataSourceType> dataSource);
    void modifyDataSource(const std::function<void(std::shared_ptr<EquationViewDataSourceType>&)>& change);

    // The recognizers' actions.
    void didSelectCell(UIKit::GestureRecognizer& recognizer);
    void didLongPressEquationView(UIKit::GestureRecognizer& recognizer);

protected:
    explicit EquationViewBase(EquationViewCellClass defaultCellClass);
    // Once shared: the scroll view (not insetting its margins from the safe area) becomes a subview,
    // the cursor starts blinking inside it.
    static void setUp(const std::shared_ptr<EquationViewBase>& view);

    // The font a new cell is made with, chosen when it is made.
    virtual std::shared_ptr<UIKit::Font> fontForNewCell() const = 0;
    // For each cell of the data source before it is shown; the base changes nothing.
    virtual void willAttach(EquationViewCellType& /*cell*/) { }

    // Hidden without a data source, for a finished equation, or when not enabled.
    void applyCursorHiding();
    // Every visible cell leaves the scroll view, loses its index and goes to the end of the pool.
    void detachCells();
    // The data source's cells in order, each with its index, told to the delegate and added to the
    // scroll view; the walk ends at a cell that is no EquationViewCell.
    void attachCells();

    // The visible cell of selectedIndex's item, or null without a selection or beyond the cells.
    EquationViewCellType* selectedVisibleCell() const;

    // A cell is the view it is (cells are views by contract).
    static UIKit::View& viewOf(EquationViewCellType& cell);
    // The bounds width of each pooled cell's label as it was when the cell entered the pool (NaN
    // for a cell without a label), in pool order, with the count of those too wide for a limit.
    EquationViewCellPool::TooWideWidths& pooledLabelWidths() noexcept { return m_pooledLabelWidths; }
    // The view of visibleCells()[index], without looking it up.
    UIKit::View& visibleView(std::size_t index) const;
    // Once a reload has set the visible cells' items and fonts: each whose content changed is marked
    // for layout (those that came back into the scroll view unchanged are not).
    void markChangedCellsForLayout();
    // A cell's size and its frame's top-left corner, as the frame layout's setWidthHeight and
    // setLeftTop; a value the cell already has is not set again outside an animation (where setting
    // it changes nothing), which spares the cells that stay as they are.
    static void sizeCell(UIKit::View& cell, double width, double height);
    static void placeCell(UIKit::View& cell, double left, double top);

private:
    std::weak_ptr<EquationViewBase> weakSelf() const;

    std::map<QVCalculatorOperatorType, EquationViewCellClass> m_registeredCellClasses;
    EquationViewCellClass m_defaultCellClass;
    // A deque: cells are taken from near its front, so each take moves only the cells before it.
    std::deque<std::shared_ptr<EquationViewCellType>> m_reusableCells;
    // Beside m_reusableCells: every change to the pool changes it alike.
    EquationViewCellPool::TooWideWidths m_pooledLabelWidths;
    std::shared_ptr<UIKit::ScrollView> m_scrollView;
    std::shared_ptr<EquationCursorView> m_cursorView;
    CoreGraphics::Size m_cursorViewDefaultSize;
    std::weak_ptr<EquationViewDelegate> m_delegate;
    bool m_enableCursor = true;
    std::optional<AbacorIndex> m_selectedIndex;
    std::vector<std::shared_ptr<EquationViewCellType>> m_visibleCells;
    // The visible cells as what they are (attaching shows only EquationViewCells), in the same order.
    std::vector<EquationViewCell*> m_shownCells;
    std::shared_ptr<EquationViewDataSourceType> m_dataSource;
    std::shared_ptr<UIKit::LongPressGestureRecognizer> m_longPressRecognizer;
    // Every cell the view made; each stays visible or pooled.
    std::unordered_set<const EquationViewCellType*> m_madeCells;
};

} // namespace Abacor
