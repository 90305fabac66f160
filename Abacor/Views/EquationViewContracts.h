#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Sources/Engine/Core/AbacorIndex.h"
#include "Abacor/Sources/Engine/Core/EquationItem.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorType.h"
#include "Platform/CoreGraphics/Point.h"
#include "Platform/UIKit/Input/GestureRecognizer.h"
#include "Platform/UIKit/Text/Font.h"
#include "Platform/UIKit/Text/Label.h"
#include "Platform/UIKit/Views/View.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Abacor {

class EquationViewType;

// What an equation view asks of each of its cells. Only views fulfil it: the equation views treat a
// cell as the view it is (a cell class is registered through equationViewCellClass<Cell>, which
// requires a UIKit::View).
class ABACOR_EXPORT EquationViewCellType {
public:
    virtual ~EquationViewCellType() = default;

    // The item type the cell was made for: the key of the view's reuse pool.
    virtual QVCalculatorOperatorType operatorType() const = 0;
    virtual std::shared_ptr<EquationItem> equationItem() const = 0;
    virtual void setEquationItem(std::shared_ptr<EquationItem> item) = 0;
    virtual bool isHighlighted() const = 0;
    virtual void setIsHighlighted(bool highlighted) = 0;
    // The cell's position in the view while it is shown; none once detached.
    virtual std::optional<std::int64_t> index() const = 0;
    virtual void setIndex(std::optional<std::int64_t> index) = 0;
    // How many cursor positions the item offers.
    virtual std::int64_t selectableIndices() const = 0;
    // True: the cursor covers the whole cell instead of standing at an offset.
    virtual bool cursorShouldFillView() const = 0;
    // The character offset a tap at `point` (the cell's coordinates) selects.
    virtual std::int64_t cursorIndex(CoreGraphics::Point point) const = 0;
    // Where the cursor's origin belongs for a character offset (the cell's coordinates).
    virtual CoreGraphics::Point cursorOrigin(std::int64_t offset) const = 0;
    // Called when the view takes the cell from its pool again.
    virtual void prepareForReuse() = 0;
    virtual const std::shared_ptr<UIKit::Label>& label() const = 0;
};

// A cell class: makes a cell for an item type with the font the view chose (the platform's
// init(operatorType:labelFont:) on the registered class).
using EquationViewCellClass = std::function<std::shared_ptr<EquationViewCellType>(
    QVCalculatorOperatorType, std::shared_ptr<UIKit::Font>)>;

template<class Cell>
concept EquationViewCellView
    = std::derived_from<Cell, UIKit::View> && std::derived_from<Cell, EquationViewCellType> && requires(
        QVCalculatorOperatorType type, std::shared_ptr<UIKit::Font> font)
{
    {
        Cell::create(type, font)
        } -> std::convertible_to<std::shared_ptr<Cell>>;
};

// The class of a view type that fulfils the cell contract and is made with
// `Cell::create(operatorType, labelFont)`.
template<EquationViewCellView Cell> EquationViewCellClass equationViewCellClass()
{
    return [](QVCalculatorOperatorType type,
               std::shared_ptr<UIKit::Font> font) -> std::shared_ptr<EquationViewCellType> {
        return Cell::create(type, std::move(font));
    };
}

// What both equation views offer their data source.
class ABACOR_EXPORT EquationViewType {
public:
    virtual ~EquationViewType() = default;
    // A cell for the item type: one from the view's pool, or a new one.
    virtual std::shared_ptr<EquationViewCellType> dequeCell(QVCalculatorOperatorType type) = 0;
};

// The host's data source (held strongly by the views). It is read again on every reload.
class ABACOR_EXPORT EquationViewDataSourceType {
public:
    virtual ~EquationViewDataSourceType() = default;
    // The equation is closed; the views then hide the cursor.
    virtual bool equationFinished() const = 0;
    // How many cells at the end show no equation item (the "=" and the result).
    virtual std::int64_t extraNonEquationCellsAddedAtTheEnd() const = 0;
    // The number of cells, extra cells included.
    virtual std::int64_t numberOfItems() const = 0;
    // The cell for a position, normally from the view's dequeCell and filled with its item.
    virtual std::shared_ptr<EquationViewCellType> cell(std::int64_t index, EquationViewType& view) = 0;

    // True when there are extra cells and the position is one of them (at or past numberOfItems()
    // minus their count).
    bool isIndexOutsideEquation(std::int64_t index) const;
};

// The rule of both kinds of data source: with `extraCells` at the end of `numberOfItems` cells, a
// position is outside the equation when there are extra cells and it is one of them.
ABACOR_EXPORT bool isIndexOutsideEquation(
    std::int64_t index, std::int64_t numberOfItems, std::int64_t extraCells);

// The host's delegate (held weakly by the views).
class ABACOR_EXPORT EquationViewDelegate {
public:
    virtual ~EquationViewDelegate() = default;
    // After a tap on a cell: the position the tap chose. The view does not move its cursor itself.
    virtual void equationDidSelect(EquationViewType& view, const AbacorIndex& index) = 0;
    // For each cell as it is attached.
    virtual void equationWillDisplay(
        EquationViewType& /*view*/, EquationViewCellType& /*cell*/, std::int64_t /*index*/)
    { }
    // On a long press on the view: every action message of the press (began, changed, ended).
    virtual void equationDidLongPress(UIKit::LongPressGestureRecognizer& recognizer) = 0;
};

} // namespace Abacor
