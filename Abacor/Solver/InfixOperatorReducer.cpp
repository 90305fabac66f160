#include "Abacor/Solver/InfixOperatorReducer.h"

#include "Abacor/Operators/AdditivePercentageOperator.h"
#include "Abacor/Solver/SolverItems.h"

#include <algorithm>
#include <iterator>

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
    EquationItems items = operators;
    reduce(items, engineState, 0);
    return items;
}

std::size_t InfixOperatorReducer::reduce(
    EquationItems& items, const QVAbacorState* engineState, std::size_t reducedPrefix) const
{
    // Every pass that changes something either drops an item or turns a percentage into an additive
    // one, which later passes keep: the passes end. A pass that changed something leaves all but
    // the last item of the reduced prefix as they were, and those are reduced still.
    std::size_t from = std::min(reducedPrefix, items.size());
    std::size_t firstChanged = items.size();
    for (std::size_t changedAt = 0; reducePass(items, from, engineState, changedAt);) {
        firstChanged = std::min(firstChanged, changedAt);
        from = from > 0 ? from - 1 : 0;
    }
    return std::min(firstChanged, items.size());
}

bool InfixOperatorReducer::reducePass(EquationItems& operators, std::size_t from,
    const QVAbacorState* engineState, std::size_t& firstChanged) const
{
    // Most passes (every key but one that replaces an operator or follows one with a percentage)
    // change nothing: the tests below are asked first on their own, without building the result.
    bool mayChange = false;
    for (std::size_t index = from; index < operators.size() && !mayChange; ++index) {
        const auto& item = operators[index];
        if (!isOperator(item))
            continue;
        if (hasType(item, QVCalculatorOperatorTypePercentage))
            mayChange
                = index >= 2 && isOperand(operators[index - 1]) && isAdditiveOperator(operators[index - 2]);
        else
            mayChange = isBinaryOperator(item) && index >= 1
                && (isBinaryOperator(operators[index - 1]) || isOpeningParenthesis(operators[index - 1]));
    }
    if (!mayChange)
        return false;

    // Walked from the end; every test reads the input, and what stays is collected back to front.
    EquationItems kept;
    bool changed = false;
    const auto first = static_cast<std::ptrdiff_t>(from);
    auto index = static_cast<std::ptrdiff_t>(operators.size()) - 1;
    kept.reserve(operators.size() - from);
    for (; index >= first; --index) {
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
                    changed = true;
                    continue;
                }
            }
            kept.push_back(item);
            continue;
        }
        kept.push_back(item);
        if (isBinaryOperator(item) && index >= 1
            && (isBinaryOperator(before(1)) || isOpeningParenthesis(before(1)))) {
            --index; // the binary operator replaces the item before it
            changed = true;
        }
    }
    if (!changed)
        return false;
    // `index` is where the walk stopped: first - 1, or first - 2 when it dropped the item at first - 1.
    auto keepUpTo = static_cast<std::size_t>(std::max<std::ptrdiff_t>(index + 1, 0));
    std::size_t at = keepUpTo;
    for (auto item = kept.rbegin(); item != kept.rend(); ++item, ++at) {
        if (at >= operators.size() || operators[at] != *item)
            break;
    }
    firstChanged = at;
    operators.resize(keepUpTo);
    operators.insert(
        operators.end(), std::make_move_iterator(kept.rbegin()), std::make_move_iterator(kept.rend()));
    return true;
}

} // namespace Abacor
