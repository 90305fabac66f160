/*
 * Checks the order of an equation's items in one pass from the left, carrying whether an operand
 * is awaited and how many brackets are open, and stops at the first item that does not fit.
 */
#include "Abacor/Sources/Engine/Core/EquationShape.h"

namespace Abacor::EquationShape {

bool endsOperand(const EquationItem* item)
{
    if (!item)
        return false;
    if (isOperand(item))
        return true;
    if (isParenthesis(item))
        return item->keptOperatorType() == QVCalculatorOperatorTypeParenthesesClose;
    return isOperator(item) && !itemIsBinaryOperator(item);
}

std::optional<std::size_t> firstMisplacedItem(
    std::span<const std::shared_ptr<EquationItem>> items, bool closed)
{
    bool awaitsOperand = true;
    bool afterOpening = false;
    std::int64_t depth = 0;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const EquationItem* item = items[index].get();
        const bool opening = item && item->keptOperatorType() == QVCalculatorOperatorTypeParenthesesOpen;
        const bool closing = item && item->keptOperatorType() == QVCalculatorOperatorTypeParenthesesClose;
        if (!item) {
            return index;
        } else if (opening) {
            // The depth is raised only where a "(" may stand, since the test stops early
            // otherwise.
            if (!awaitsOperand || ++depth > maximumDepth)
                return index;
        } else if (closing) {
            // An empty pair only while the equation is open.
            if (depth == 0 || (awaitsOperand && (!afterOpening || closed)))
                return index;
            --depth;
            awaitsOperand = false;
        } else if (isOperand(item)) {
            if (!awaitsOperand)
                return index;
            awaitsOperand = false;
        } else if (isOperator(item)) {
            if (awaitsOperand)
                return index;
            // A function of one operand leaves the operand ended: 5 % + 2 passes, while in 5 + %
            // the "%" is refused at index 2.
            awaitsOperand = itemIsBinaryOperator(item);
        } else {
            return index;
        }
        afterOpening = opening;
    }
    // A closed 2 + ( 3 gives 4, its size; a closed empty list gives 0, as an operand is still
    // awaited.
    if (closed && (awaitsOperand || depth != 0))
        return items.size();
    return std::nullopt;
}

} // namespace Abacor::EquationShape
