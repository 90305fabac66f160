#pragma once

#include "Abacor/Solver/InfixSolver.h"

#include <memory>

namespace Abacor {

class QVAbacorState;

// Normalises an equation's item list after every added item, pass after pass until a pass changes
// nothing:
// - a percentage right after "a +" or "a -" and its number becomes an additive percentage worth
//   that number's percent of the running value before it: [50 + 10 %] reads [50 + 10 A], A = 5;
// - a binary operator replaces a binary operator or an opening parenthesis right before it:
//   [5 + x 3] reads [5 x 3], and [5 x ( + 3] reads [5 + 3] after two passes.
// Parentheses themselves pass through. Items that stay are the very objects of the input.
class InfixOperatorReducer {
    struct Token {
        explicit Token() = default;
    };

public:
    static std::shared_ptr<InfixOperatorReducer> create();
    explicit InfixOperatorReducer(Token);

    const std::shared_ptr<InfixSolver>& infixSolver() const { return m_infixSolver; }

    EquationItems reduce(const EquationItems& operators, const QVAbacorState* engineState) const;

private:
    EquationItems reducePass(const EquationItems& operators, const QVAbacorState* engineState) const;

    std::shared_ptr<InfixSolver> m_infixSolver;
};

} // namespace Abacor
