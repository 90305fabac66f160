/*
 * Reorders infix items into postfix with a single operator stack kept in a Conversion. The batch
 * convert runs step over the list and then finish, so a caller stepping the same items in order
 * gets the same output. Operators still waiting on the stack come out only through finish or
 * appendPending.
 */
#include "Abacor/Solver/InfixToPostfixConverter.h"

#include "Abacor/Solver/SolverItems.h"

namespace Abacor {

using namespace SolverItems;

namespace {

constexpr auto unaryLevel = static_cast<std::int64_t>(QVCalculatorOperatorPrecedence::unary);

// Whether `top` leaves the stack before `item` is pushed.
bool popsBefore(const std::shared_ptr<EquationItem>& top, const std::shared_ptr<EquationItem>& item)
{
    if (!isOperator(item) || !isOperator(top))
        return false;
    // This rule lets a postfix operator release an earlier one; over a waiting binary operator it
    // releases nothing, so [2 + 3 x^2] squares only the 3.
    if (precedenceOf(item) == unaryLevel && precedenceOf(top) == unaryLevel)
        return true;
    return isBinaryOperator(item) && precedenceOf(top) >= precedenceOf(item);
}

} // namespace

std::shared_ptr<InfixToPostfixConverter> InfixToPostfixConverter::create()
{
    return std::make_shared<InfixToPostfixConverter>(Token {});
}

EquationItems InfixToPostfixConverter::convert(const EquationItems& operators) const
{
    EquationItems output;
    Conversion conversion;
    output.reserve(operators.size());
    conversion.stack.reserve(operators.size());
    for (const auto& item : operators)
        step(conversion, item, output);
    finish(conversion, output);
    return output;
}

void InfixToPostfixConverter::step(
    Conversion& conversion, const std::shared_ptr<EquationItem>& item, EquationItems& output)
{
    auto& stack = conversion.stack;
    if (isOperand(item)) {
        output.push_back(item);
        return;
    }
    // Even a closing parenthesis without a partner is pushed here; it is dropped later, not
    // output.
    if (stack.empty()) {
        stack.push_back(item);
        return;
    }
    if (isClosingParenthesis(item)) {
        // Without an opening parenthesis to stop at, this empties the whole stack.
        while (!stack.empty()) {
            auto top = std::move(stack.back());
            stack.pop_back();
            if (isOpeningParenthesis(top))
                break;
            if (!isParenthesis(top))
                output.push_back(std::move(top));
        }
        return;
    }
    // In [2 × 3 + 4] the + releases the × first, giving 2 3 × 4 +.
    while (!stack.empty() && popsBefore(stack.back(), item)) {
        output.push_back(std::move(stack.back()));
        stack.pop_back();
    }
    stack.push_back(item);
}

void InfixToPostfixConverter::finish(Conversion& conversion, EquationItems& output)
{
    appendPending(conversion, output);
    conversion.stack.clear();
}

void InfixToPostfixConverter::appendPending(const Conversion& conversion, EquationItems& output)
{
    // The stack from its top down, without the parentheses.
    for (auto item = conversion.stack.rbegin(); item != conversion.stack.rend(); ++item) {
        // An unclosed opening parenthesis is still here, so [2 × ( 3 + 4] ends as 2 3 4 + ×.
        if (!isParenthesis(*item))
            output.push_back(*item);
    }
}

} // namespace Abacor
