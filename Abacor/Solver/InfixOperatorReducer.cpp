#include "Abacor/Solver/InfixOperatorReducer.h"

#include "Abacor/Operators/AdditivePercentageOperator.h"
#include "Abacor/Solver/SolverItems.h"

#include <algorithm>

namespace Abacor {

using namespace SolverItems;

namespace {

bool isAdditiveOperator(const std::shared_ptr<EquationItem>& item)
{
    return isOperator(item)
        && (hasType(item, QVCalculatorOperatorTypeAddition)
            || hasType(item, QVCalculatorOperatorTypeSubtraction));
}

} // namespace

std::shared_ptr<InfixOperatorReducer> InfixOperatorReducer::create()
{
    return std::make_shared<InfixOperatorReducer>(Token {});
}

InfixOperatorReducer::InfixOperatorReducer(Token)
    : m_infixSolver(InfixSolver::create())
{ }

EquationItems InfixOperatorReducer::reduce(
    const EquationItems& operators, const QVAbacorState* engineState) const
{
    // Every pass that changes something either drops an item or turns a percentage into an additive
    // one, which later passes keep: the passes end.
    EquationItems input = operators;
    while (true) {
        EquationItems reduced = reducePass(input, engineState);
        if (equalItemLists(reduced, input))
            return reduced;
        input = std::move(reduced);
    }
}

EquationItems InfixOperatorReducer::reducePass(
    const EquationItems& operators, const QVAbacorState* engineState) const
{
    // Walked from the end; every test reads the input, and what stays is collected back to front.
    EquationItems kept;
    kept.reserve(operators.size());
    for (auto index = static_cast<std::ptrdiff_t>(operators.size()) - 1; index >= 0; --index) {
        const auto& item = operators[static_cast<std::size_t>(index)];
        auto before = [&](std::ptrdiff_t distance) -> const std::shared_ptr<EquationItem>& {
            return operators[static_cast<std::size_t>(index - distance)];
        };
        if (!isOperator(item)) {
            kept.push_back(item);
            continue;
        }
        if (hasType(item, QVCalculatorOperatorTypePercentage)) {
            if (index >= 2 && isOperand(before(1)) && isAdditiveOperator(before(2))) {
                // The running value of everything before the percentage's number, the + or - included.
                EquationItems source(operators.begin(), operators.begin() + (index - 1));
                if (auto sourceValue = m_infixSolver->solveIntermediate(source, engineState)->output()) {
                    kept.push_back(AdditivePercentageOperator::create(
                        asOperand(before(1)), asOperator(before(2)), sourceValue));
                    continue;
                }
            }
            kept.push_back(item);
            continue;
        }
        kept.push_back(item);
        if (isBinaryOperator(item) && index >= 1
            && (isBinaryOperator(before(1)) || isOpeningParenthesis(before(1))))
            --index; // the binary operator replaces the item before it
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

} // namespace Abacor
