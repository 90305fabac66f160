#pragma once

#include "Abacor/Sources/Engine/Core/EquationItem.h"
#include "Abacor/Sources/Engine/Core/Operand.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Abacor {

class QVAbacorState;

// Evaluates a postfix item list on a stack of operands, through the operators' own arithmetic.
// Holds nothing; never throws.
class PostfixSolver {
    struct Token {
        explicit Token() = default;
    };

public:
    static std::shared_ptr<PostfixSolver> create();
    explicit PostfixSolver(Token) { }

    // The operand left on top of the stack, or none when the stack ends empty. A value an operator
    // computed comes back as a new number input; an operand that no operator touched comes back
    // as the very object of the list. A binary operator with a not-a-number operand ends the
    // evaluation with a new not-a-number. A binary operator that finds only one operand uses a
    // copy of it as its left operand when `closing` (so [5 +] gives 10), and is dropped with that
    // operand otherwise. Operators without any operand are skipped.
    std::shared_ptr<Operand> solve(
        const EquationItems& operators, bool closing, const QVAbacorState* engineState) const;

    // One operand on the stack: an operand of the list, or a value an operator computed (kept as
    // a decimal: it becomes a number input only when it is handed out).
    struct Entry {
        std::shared_ptr<Operand> item; // null for a computed value
        Foundation::DecimalNumber value; // the computed value
        bool computed() const { return !item; }
        Foundation::DecimalNumber number() const { return item ? item->number() : value; }
    };
    // The evaluation item by item, for a caller that resumes it: `step` takes one postfix item
    // (nothing once a not-a-number ended the evaluation), `result` is what solve gives for the items
    // stepped so far (a computed value as a new number input at every call).
    struct Evaluation {
        std::vector<Entry> stack;
        bool ended = false; // a binary operator met a not-a-number operand
    };
    static void step(Evaluation& evaluation, const std::shared_ptr<EquationItem>& item, bool closing,
        const QVAbacorState* engineState);
    static std::shared_ptr<Operand> result(const Evaluation& evaluation);
    // An entry handed out: the list's operand itself, or a new number input holding the value.
    static std::shared_ptr<Operand> operand(const Entry& entry);
};

} // namespace Abacor
