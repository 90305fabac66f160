/*
 * Maps cell positions to the items of one equation and fills cells dequeued from the view. The
 * counts, the closed flag and the item lookup fetch the equation through the virtual equation()
 * each time and cache nothing, so a replaced or newly closed equation shows at the next question.
 * cell() relies on equationItem(), whose item type picks the cell to dequeue.
 */
#include "Abacor/Views/EquationViewDataSource.h"

#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Sources/Engine/Core/ResultEquationItem.h"
#include "Platform/Swift/FatalError.h"

#include <string>

namespace Abacor {

std::shared_ptr<EquationViewDataSource> EquationViewDataSource::create()
{
    // The constructor is protected, so std::make_shared could not reach it.
    return std::shared_ptr<EquationViewDataSource>(new EquationViewDataSource());
}

std::int64_t EquationViewDataSource::extraNonEquationCellsAddedAtTheEnd() const
{
    auto equation = this->equation();
    return equation && equation->isClosed() ? 2 : 0;
}

bool EquationViewDataSource::equationFinished() const
{
    auto equation = this->equation();
    return equation && equation->isClosed();
}

std::int64_t EquationViewDataSource::numberOfItems() const
{
    auto equation = this->equation();
    if (!equation)
        return 0;
    // A closed equation of 3 items gives 5 cells: 0 to 2 are items, 3 the sign, 4 the result.
    return static_cast<std::int64_t>(equation->items().size()) + extraNonEquationCellsAddedAtTheEnd();
}

std::shared_ptr<EquationItem> EquationViewDataSource::equationItem(std::int64_t index) const
{
    auto equation = this->equation();
    if (!equation)
        Swift::fatalError("No equation available at index.");
    const auto& items = equation->items();
    auto count = static_cast<std::int64_t>(items.size());
    // An open equation has no extra positions, so it skips this branch and meets the range check
    // below, as a negative index does.
    if (equation->isClosed() && index >= count) {
        if (index == count)
            return ResultEquationItem::create();
        if (index == count + 1 && equation->result())
            return equation->result();
        return QVCalculatorOperatorNumberInput::create(Foundation::DecimalNumber::zero());
    }
    if (index < 0 || index >= count)
        Swift::fatalError("Index out of range: position " + std::to_string(index) + " of an equation of "
            + std::to_string(count) + " items");
    return items[static_cast<std::size_t>(index)];
}

std::shared_ptr<EquationViewCellType> EquationViewDataSource::cell(std::int64_t index, EquationViewType& view)
{
    auto item = equationItem(index);
    auto cell = view.dequeCell(item->operatorType());
    cell->setEquationItem(item);
    return cell;
}

} // namespace Abacor
