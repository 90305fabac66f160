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
    // The same, in place, for a list whose first `reducedPrefix` items are reduced already (a pass
    // over them alone would change nothing, as after an earlier reduction): a pass then walks only
    // the items after that prefix, since those before it can only lose their last item to the
    // first item after it. Answers the index of the first item that changed (the size when none).
    std::size_t reduce(
        EquationItems& items, const QVAbacorState* engineState, std::size_t reducedPrefix) const;

private:
    // One pass over the items from `from` on (the item before `from` may be dropped); true when it
    // changed something, with the first index that changed.
    bool reducePass(EquationItems& items, std::size_t from, const QVAbacorState* engineState,
        std::size_t& firstChanged) const;

    std::shared_ptr<InfixSolver> m_infixSolver;
};

} // namespace Abacor
