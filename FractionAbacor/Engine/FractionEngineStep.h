#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Engine/FractionEngineStepAction.h"
#include "FractionAbacor/Engine/Simplifier/FractionSimplifier.h"
#include "FractionAbacor/Model/FractionEquationItem.h"
#include "FractionAbacor/Model/FractionOperand.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Abacor {

class FractionEngine;

// One step the fraction engine took, as the host reads it. A step holds immutable copies of the
// items, so later edits of the solved equation never change what it records. The steps of one
// solve share those copies: a step keeps where its list differs from the others, never a list of
// its own, so a long equation's steps take memory in proportion to its length. None of these fail.
class ABACOR_EXPORT FractionEngineStep {
public:
    using Items = std::vector<std::shared_ptr<const FractionEquationItem>>;

    // Positions lowerBound...upperBound, both included. A step may name positions outside its input
    // (a missing operand on the left of the first item gives -1...0).
    struct ClosedRange {
        std::int64_t lowerBound;
        std::int64_t upperBound;
        bool contains(std::int64_t position) const noexcept
        {
            return position >= lowerBound && position <= upperBound;
        }
        bool operator==(const ClosedRange&) const = default;
    };

    // Copies the items and the result into immutable values.
    FractionEngineStep(const std::vector<std::shared_ptr<FractionEquationItem>>& input, ClosedRange range,
        FractionEngineStepAction action, const FractionOperandType& result,
        std::optional<FractionSimplifier::Result> simplifiedResult);
    // An error step: the action error(message), the not-a-number result, no simplified result.
    FractionEngineStep(const std::vector<std::shared_ptr<FractionEquationItem>>& input, ClosedRange range,
        std::string message);

    // The whole component list before the step changed it (put together on each call).
    Items input() const;
    // The number of items in input.
    std::size_t inputCount() const noexcept { return m_input.size(); }
    const ClosedRange& range() const noexcept { return m_range; }
    const FractionEngineStepAction& action() const noexcept { return m_action; }
    // An operation's value before reduction, the mixed number of the rectify step, or not-a-number.
    const FractionOperand& result() const noexcept { return m_result; }
    // The reduction of result to lowest terms, when there is one.
    const std::optional<FractionSimplifier::Result>& simplifiedResult() const noexcept
    {
        return m_simplifiedResult;
    }

    bool isError() const noexcept { return m_action.isError(); }
    // The items of input at the positions of range that exist.
    Items performedOn() const;

    // A block of lines between two rules of 28 hyphens: the action, the input, the items performed
    // on, the result and, when there is one, the simplified result.
    std::string debugDescription() const;

private:
    friend class FractionEngine;
    struct Frozen {
        explicit Frozen() = default;
    };
    // Where a step's input lies: the first `settledCount` items of the list `settled`, then
    // `current` when there is one, then the list `rest` from `restStart` on. The engine's stages
    // lay down their output in one list while they read their input from another, so every step
    // of a stage points into the same two lists.
    struct Layout {
        std::shared_ptr<const Items> settled;
        std::size_t settledCount = 0;
        std::shared_ptr<const FractionEquationItem> current;
        std::shared_ptr<const Items> rest;
        std::size_t restStart = 0;

        // All of the list.
        static Layout whole(std::shared_ptr<const Items> items);
        std::size_t size() const noexcept;
        const std::shared_ptr<const FractionEquationItem>& operator[](std::size_t position) const;
    };
    // The engine's own form: its items are immutable copies already.
    FractionEngineStep(Frozen, Layout input, ClosedRange range, FractionEngineStepAction action,
        FractionOperand result, std::optional<FractionSimplifier::Result> simplifiedResult);
    // An immutable copy of an item: operands as FractionOperand values, operators and errors as new
    // values. An item of a kind the framework does not know is shared as it is.
    static std::shared_ptr<const FractionEquationItem> frozenCopy(
        const std::shared_ptr<FractionEquationItem>& item);
    static Items frozenCopies(const std::vector<std::shared_ptr<FractionEquationItem>>& items);

    Layout m_input;
    ClosedRange m_range;
    FractionEngineStepAction m_action;
    FractionOperand m_result;
    std::optional<FractionSimplifier::Result> m_simplifiedResult;
};

} // namespace Abacor
