#pragma once

#include "Abacor/Solver/InfixToPostfixConverter.h"
#include "Abacor/Solver/PostfixSolver.h"
#include "Abacor/Sources/Engine/Core/EquationItem.h"
#include "Abacor/Sources/Engine/Core/ItemPositions.h"
#include "Abacor/Sources/Engine/Core/Operand.h"
#include "Abacor/Sources/Engine/Core/Operator.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Abacor {

class QVAbacorState;

// The running value of an open equation that ends in a binary operator or in ")", as
// InfixSolver::solveIntermediate gives it, without solving the part typed before again on every
// key: where the value's items begin is read from the brackets and operators indexed so far, and
// the evaluation of those items resumes where the last one stopped. A bracket closed earlier is
// read as the value it had then, while nothing in it changed: so a key costs the same however
// deeply the brackets nest. The owner tells it when items of the list are replaced (listChanged);
// a number changed in place is found by its revision and its position. A list that loses items at
// its end (backspace) is read back to where it ends now, not from the start: the index undoes what
// the lost items added to it, and each evaluation steps back to where it stood when it last ended
// there (each notes its place before it takes more items, every few keys: stepping back to an end
// between two noted places reads the few items after the earlier one again). Main thread only,
// like the equation that owns it.
class RunningValueSolver {
public:
    struct Value {
        std::shared_ptr<Operand> output;
        std::shared_ptr<Operator> repeatableOperator;
    };

    // For a list that ends in a binary operator or in a ")" that closes a "(", and holds no
    // percentage (whose values follow the items before them): the output and the repeatable
    // operator of the intermediate solve. None for any other list, which the caller solves itself.
    std::optional<Value> solve(const EquationItems& items, const QVAbacorState* engineState);
    // For a list whose brackets are all closed and that holds no percentage: the output of the
    // closing solve (InfixSolver::solve), from the evaluation of the whole list that the binary
    // operators typed so far left. None when the list is not well formed (an operator without its
    // operands, which a closing solve reads its own way), which the caller solves itself.
    std::optional<std::shared_ptr<Operand>> solveClosed(
        const EquationItems& items, const QVAbacorState* engineState);
    // The items from `index` on may be other objects than before.
    void listChanged(std::size_t index);

private:
    // One bracket level of the list read so far: where its "(" stands (-1 for the whole list), and
    // for each precedence p the last binary operator at this level that binds less than p.
    struct Frame {
        std::ptrdiff_t open = -1;
        std::array<std::ptrdiff_t, 5> lastWeaker { -1, -1, -1, -1, -1 };
    };
    // One indexed position: the last operator up to it, and what reading it changed, to be
    // undone when the list loses it: a "(" opened a frame; a binary operator moved marks of the
    // top frame (those of the precedences above its own: the marks as they were); a ")" closed the
    // top frame (the frame as it was, in `m_closedFrames`); the operand noted. Positions and marks
    // as 32-bit numbers: lists are far shorter than 2^31 items.
    struct IndexStep {
        const EquationItem* notedOperand = nullptr;
        std::int32_t lastOperator = -1;
        std::array<std::int32_t, 4> marksBefore { -1, -1, -1, -1 }; // lastWeaker[1] to [4]
        bool opened : 1 = false;
        bool marked : 1 = false;
        bool closed : 1 = false;
        bool unmatchedClosingBefore : 1 = false;
        bool repeatedOperandBefore : 1 = false;
    };
    // A stepwise evaluation of items, the brackets closed earlier read as their values.
    struct Evaluation {
        InfixToPostfixConverter::Conversion conversion;
        PostfixSolver::Evaluation evaluation;
        bool wellFormed = true; // every operator found its operands
    };
    // Where an evaluation stood at an earlier end, and the sizes of its two stacks there.
    struct Place {
        std::uint32_t end = 0;
        std::uint32_t conversionSize = 0;
        std::uint32_t valuesSize = 0;
        bool ended = false;
        bool wellFormed = true;
    };
    // One element of a cursor's earlier places, kept in one row: for each place the items of its
    // conversion stack, then the entries of its evaluation stack, then the place itself.
    using Saved = std::variant<Place, std::shared_ptr<EquationItem>, PostfixSolver::Entry>;
    // An evaluation of the items [start, end), ready to take more.
    struct Cursor {
        std::size_t start = 0;
        std::size_t end = 0;
        Evaluation run;
        std::uint64_t revision = 0; // numbers changed after it, inside [start, end), make it stale
        const QVAbacorState* state = nullptr;
        bool degrees = false;
        std::uint64_t lastUse = 0;
        // Some of its earlier ends, the latest last: one every `placeInterval` feeds (its start,
        // where nothing is read yet, is no place of this list: a typed expression's cursor mostly
        // notes none, and allocates nothing for them).
        std::vector<Saved> places;
        std::uint32_t feedsSincePlace = 1;
    };
    // A bracket closed by an earlier key: the value of what it holds. Kept only for a well-formed
    // content (each operator found its operands, one value is left), which an evaluation around it
    // may take as that one operand.
    struct Group {
        std::size_t openAt = 0; // the positions of its "(" and ")"
        std::size_t closeAt = 0;
        const EquationItem* open = nullptr; // the very items at both ends
        const EquationItem* closing = nullptr;
        PostfixSolver::Entry value; // an operand of the list, or a computed value
        std::uint64_t revision = 0; // as for a cursor
        const QVAbacorState* state = nullptr;
        bool degrees = false;
    };
    void index(const EquationItems& items, std::size_t end);
    void forgetIndex();
    // The index as it was before the items from `end` on were read.
    void unindex(std::size_t end);
    // Notes where the cursor stands before it takes more items.
    static void notePlace(Cursor& cursor);
    // The cursor back to the latest place at or before `end`, or to its start; false when it starts
    // after `end`.
    static bool stepBack(Cursor& cursor, std::size_t end);
    // Whether a number of the list that changed after `revision` stands inside (first, last).
    bool changedBetween(std::uint64_t revision, std::ptrdiff_t first, std::size_t last) const;
    // The group whose "(" is at `position` and whose ")" stands before `end`, when it still holds
    // what it held.
    const Group* closedGroup(
        const EquationItems& items, std::size_t position, std::size_t end, const QVAbacorState* engineState);
    void forgetGroup(std::size_t closeAt);
    Cursor* cursorFor(std::size_t start, std::size_t end, const QVAbacorState* engineState);
    // The cursor, emptied, as a new one at `start` (its room kept).
    Cursor* restart(Cursor& cursor, std::size_t start, const QVAbacorState* engineState);
    // Evaluates the items from `from` up to `end`, advancing `from`.
    void evaluate(Evaluation& evaluation, const EquationItems& items, std::size_t& from, std::size_t end,
        const QVAbacorState* engineState);
    // One postfix item.
    void apply(
        Evaluation& evaluation, const std::shared_ptr<EquationItem>& item, const QVAbacorState* engineState);
    // Applies the converter's output held in `m_released`; false in `wellFormed` when an operator
    // finds too few operands.
    void applyReleased(
        PostfixSolver::Evaluation& evaluation, bool& wellFormed, const QVAbacorState* engineState) const;
    void feed(Cursor& cursor, const EquationItems& items, std::size_t end, const QVAbacorState* engineState);
    std::optional<Value> solveGroup(const EquationItems& items, const QVAbacorState* engineState);
    // The output of the cursor's evaluation finished (the operators it still holds applied), on
    // the scratch copy of its values: the cursor keeps its place. False in `wellFormed` when an
    // operator found too few operands.
    std::shared_ptr<Operand> finished(
        const Cursor& cursor, const QVAbacorState* engineState, bool& wellFormed);

    std::vector<Frame> m_frames;
    std::size_t m_indexed = 0;
    bool m_unmatchedClosing = false; // a ")" without "(": the walk from the end is read item by item
    std::vector<IndexStep> m_indexSteps; // for each indexed position
    std::vector<Frame> m_closedFrames; // the frames the ")" of the steps closed, in their order
    ItemPositions m_operandPositions; // of the indexed operands, each one's first
    bool m_repeatedOperand = false; // an indexed operand stands in more than one place
    std::map<std::size_t, Group> m_groups; // by the position of the ")", so that a change drops
                                           // those after it at once
    std::unordered_map<std::size_t, std::size_t> m_groupClosing; // "(" position to ")" position
    std::vector<Cursor> m_cursors;
    std::uint64_t m_uses = 0;
    EquationItems m_released; // scratch for the converter's output
    PostfixSolver::Evaluation m_finishing; // scratch: the copy of a cursor's values that is finished
};

} // namespace Abacor
