#pragma once

#include "Abacor/Solver/IntermediatesFinderResult.h"

#include <memory>

namespace Abacor {

// Picks, from the end of an item list, the part whose value the display shows while the user is
// still typing, and the operator that a repeated "=" applies again. Holds nothing.
//
// [2 + 3 x] gives [3] and x; [2 x 3 +] gives [2 x 3] and +; [( 2 + 3 ) x] gives [( 2 + 3 )] and x;
// [2 + 3 x^2] gives [3 x^2] and x^2; [2 x ( 1 + 3 )] gives [( 1 + 3 )] and +.
class InfixIntermediatesFinder {
    struct Token {
        explicit Token() = default;
    };

public:
    static std::shared_ptr<InfixIntermediatesFinder> create();
    explicit InfixIntermediatesFinder(Token) { }

    // An empty list gives nothing; a list ending in a number gives that number alone. A list ending
    // in a binary operator or an opening parenthesis is read by openIntermediate, any other by
    // closedIntermediate.
    std::shared_ptr<IntermediatesFinderResult> find(const EquationItems& items) const;

    // The items before a trailing binary operator (or opening parenthesis) `lastOperator` back to a
    // binary operator of lower precedence, or an unmatched opening parenthesis, outside brackets.
    std::shared_ptr<IntermediatesFinderResult> openIntermediate(
        const EquationItems& items, const std::shared_ptr<EquationItem>& lastOperator) const;
    // The trailing unary operator or closing parenthesis `lastOperator` with its operand: back to the
    // number or the bracket it applies to.
    std::shared_ptr<IntermediatesFinderResult> closedIntermediate(
        const EquationItems& items, const std::shared_ptr<EquationItem>& lastOperator) const;
};

} // namespace Abacor
