#pragma once

#include "Abacor/Solver/InfixToPostfixConverter.h"
#include "Abacor/Solver/PostfixSolver.h"
#include "Abacor/Sources/Engine/Core/EquationItem.h"
#include "Abacor/Sources/Engine/Core/Operand.h"
#include "Abacor/Sources/Engine/Core/Operator.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace Abacor {

class QVAbacorState;

// The running value of an open equation that ends in a binary operator, as
// InfixSolver::solveIntermediate gives it, without solving the part typed before again on every
// key: where the value's items begin is read from the brackets and operators indexed so far, and
// the evaluation of those items resumes where the last one stopped. The owner tells it when items
// of the list are replaced (listChanged); a number changed in place is found by its revision. Main
// thread only, like the equation that owns it.
class RunningValueSolver {
public:
    struct Value {
        std::shared_ptr<Operand> output;
        std::shared_ptr<Operator> repeatableOperator;
    };

    // For a list that ends in a binary operator and holds no percentage (whose values follow the
    // items before them): the output and the repeatable operator of the intermediate solve. None
    // for any other list, which the caller solves itself.
    std::optional<Value> solve(const EquationItems& items, const QVAbacorState* engineState);
    // The items from `index` on may be other objects than before.
    void listChanged(std::size_t index);

private:
    // One bracket level of the list read so far: where its "(" stands (-1 for the whole list), and
    // for each precedence p the last binary operator at this level that binds less than p.
    struct Frame {
        std::ptrdiff_t open = -1;
        std::array<std::ptrdiff_t, 5> lastWeaker { -1, -1, -1, -1, -1 };
    };
    // An evaluation of the items [start, end), ready to take more.
    struct Cursor {
        std::size_t start = 0;
        std::size_t end = 0;
        InfixToPostfixConverter::Conversion conversion;
        PostfixSolver::Evaluation evaluation;
        std::unordered_set<const EquationItem*> operands; // read from the list
        std::uint64_t revision = 0; // items changed after it are checked against `operands`
        const QVAbacorState* state = nullptr;
        bool degrees = false;
        std::uint64_t lastUse = 0;
    };

    void index(const EquationItems& items, std::size_t end);
    Cursor* cursorFor(std::size_t start, std::size_t end, const QVAbacorState* engineState);
    void feed(Cursor& cursor, const EquationItems& items, std::size_t end, const QVAbacorState* engineState);

    std::vector<Frame> m_frames;
    std::size_t m_indexed = 0;
    bool m_unmatchedClosing = false; // a ")" without "(": the walk from the end is read item by item
    std::vector<Cursor> m_cursors;
    std::uint64_t m_uses = 0;
    EquationItems m_released; // scratch for the converter's output
};

} // namespace Abacor
