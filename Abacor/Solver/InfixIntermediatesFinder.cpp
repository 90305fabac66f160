/*
 * Walks an item list from its end to find the tail whose value can be shown and the operator to
 * repeat. The last item decides which of two searches runs; both feed a Walk, which gathers items
 * back to front and turns them into the result. Bracket depth is counted in reverse: a closing
 * parenthesis starts a level and an opening one ends it.
 */
#include "Abacor/Solver/InfixIntermediatesFinder.h"

#include "Abacor/Solver/SolverItems.h"

#include <algorithm>

namespace Abacor {

using namespace SolverItems;

namespace {

// Collects the taken items from the end toward the front, and the first operator among them (or
// the trailing operator itself) as the repeatable one.
class Walk {
public:
    explicit Walk(const std::shared_ptr<EquationItem>& lastOperator)
        : m_repeatableOperator(asOperator(lastOperator))
    { }

    // Once set, the operator stays: in [( 1 - 2 + 3 )] the + is met first and kept, and the - is
    // only taken as an item.
    void take(const std::shared_ptr<EquationItem>& item)
    {
        m_taken.push_back(item);
        if (!m_repeatableOperator)
            m_repeatableOperator = asOperator(item);
    }

    std::shared_ptr<IntermediatesFinderResult> result()
    {
        std::reverse(m_taken.begin(), m_taken.end());
        auto result = IntermediatesFinderResult::create();
        result->setIntermediates(std::move(m_taken));
        result->setRepeatableOperator(std::move(m_repeatableOperator));
        return result;
    }

private:
    EquationItems m_taken;
    std::shared_ptr<Operator> m_repeatableOperator;
};

} // namespace

std::shared_ptr<InfixIntermediatesFinder> InfixIntermediatesFinder::create()
{
    return std::make_shared<InfixIntermediatesFinder>(Token {});
}

std::shared_ptr<IntermediatesFinderResult> InfixIntermediatesFinder::find(const EquationItems& items) const
{
    if (items.empty())
        return IntermediatesFinderResult::create();
    const auto& last = items.back();
    if (isOperand(last)) {
        auto result = IntermediatesFinderResult::create();
        result->setIntermediates({ last });
        return result;
    }
    if (isBinaryOperator(last) || isOpeningParenthesis(last))
        return openIntermediate(items, last);
    return closedIntermediate(items, last);
}

std::shared_ptr<IntermediatesFinderResult> InfixIntermediatesFinder::openIntermediate(
    const EquationItems& items, const std::shared_ptr<EquationItem>& lastOperator) const
{
    Walk walk(lastOperator);
    int depth = 0;
    bool lastIsOperator = isOperator(lastOperator);
    // The trailing item is left out of the tail. The index is signed so that a one-item list
    // starts at -1 and skips the loop.
    for (auto index = static_cast<std::ptrdiff_t>(items.size()) - 2; index >= 0; --index) {
        const auto& item = items[static_cast<std::size_t>(index)];
        if (isClosingParenthesis(item))
            ++depth;
        // Equal precedence does not stop the walk: [2 x 3 x] takes [2 x 3], while [2 + 3 x] stops
        // at the + and takes [3].
        if (lastIsOperator && isBinaryOperator(item) && precedenceOf(item) < precedenceOf(lastOperator)) {
            // A weaker binary operator ends the operand, unless it stands inside brackets.
            if (depth == 0)
                break;
            walk.take(item);
            continue;
        }
        // A matched opening parenthesis still has its level counted here, as depth drops only
        // after it is taken.
        if (depth == 0 && isOpeningParenthesis(item))
            break;
        walk.take(item);
        if (isOpeningParenthesis(item))
            --depth;
    }
    return walk.result();
}

std::shared_ptr<IntermediatesFinderResult> InfixIntermediatesFinder::closedIntermediate(
    const EquationItems& items, const std::shared_ptr<EquationItem>& lastOperator) const
{
    Walk walk(lastOperator);
    walk.take(lastOperator);
    int depth = isClosingParenthesis(lastOperator) ? 1 : 0;
    for (auto index = static_cast<std::ptrdiff_t>(items.size()) - 2; index >= 0; --index) {
        const auto& item = items[static_cast<std::size_t>(index)];
        // Ends the walk when no operand precedes the operator: [2 + x^2] leaves just [x^2].
        if (isClosingParenthesis(item))
            ++depth;
        else if (depth == 0 && isBinaryOperator(item))
            break;
        walk.take(item);
        if (depth == 0 && isOperand(item))
            break;
        if (isOpeningParenthesis(item) && --depth == 0)
            break;
    }
    return walk.result();
}

} // namespace Abacor
