#pragma once

#include "FractionAbacor/Equation/Composer/FractionEquationComposerIndex.h"
#include "FractionAbacor/Equation/Composer/FractionEquationComposerInput.h"
#include "FractionAbacor/Equation/FractionEquation.h"
#include "FractionAbacor/Model/FractionOperandMutable.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Abacor {

// Turns the fraction keypad's keys into in-place edits of a shared FractionEquation at a cursor.
// Every edit reports whether it did what the key asks and where the cursor goes next; a key that
// does not apply at the position is refused (false) and changes nothing, apart from the two
// preparations of a digit key noted at perform().
class FractionEquationComposer {
    struct Token {
        explicit Token() = default;
    };

public:
    using Index = FractionEquationComposerIndex;
    using OptionalIndex = std::optional<FractionEquationComposerIndex>;

    struct PerformResult {
        bool performedAction;
        // None: the end of the equation.
        OptionalIndex newIndex;
        bool operator==(const PerformResult&) const = default;
    };

    // A null equation is taken as a new, empty one.
    static std::shared_ptr<FractionEquationComposer> create(std::shared_ptr<FractionEquation> equation);

    FractionEquationComposer(Token, std::shared_ptr<FractionEquation> equation);
    FractionEquationComposer(const FractionEquationComposer&) = delete;
    FractionEquationComposer& operator=(const FractionEquationComposer&) = delete;

    // The very equation that is edited.
    const std::shared_ptr<FractionEquation>& equation() const noexcept { return m_equation; }
    // Switches to another equation; a null one is taken as a new, empty one.
    void setEquation(std::shared_ptr<FractionEquation> equation);

    // The most digits one part of an operand may hold; none, or a value below 1, is no limit.
    std::optional<std::int64_t> operandPartLimit() const noexcept { return m_operandPartLimit; }
    void setOperandPartLimit(std::optional<std::int64_t> limit) { m_operandPartLimit = limit; }

    // One key at a position (none: the end). A position outside -1...count is refused, except
    // that all clear empties the equation wherever it is aimed. When a digit key lands on an
    // immutable operand, that operand becomes its mutable form, and a lone zero whole part is
    // emptied for any other digit; both stay even when the digit itself is then ignored. A zero
    // typed as a whole part where there is no number yet (the first operand, after an operator)
    // is an operand of 0, as a pasted 0 is; further zeros never pile up in front of it.
    PerformResult perform(const FractionEquationComposerInput& input, OptionalIndex index);

    // Replaces the operand at the position with the given one (an immutable operand stays
    // immutable, a mutable one is shared); false when no operand stands there.
    bool paste(const FractionOperandType& operand, Index index);
    // Replaces a last operand, or appends after an operator or to an empty equation.
    void paste(const FractionOperandType& operand);

    // For the framework's controller. No position means the last item (or appends, for insert).
    // A position that does not exist gives nothing and changes nothing.
    FractionEquation::Item item(OptionalIndex index) const;
    // Inserts before the item at the position; the position count appends.
    bool insert(FractionEquation::Item item, OptionalIndex index);
    bool removeItem(OptionalIndex index);
    bool replaceItem(OptionalIndex index, FractionEquation::Item item);

private:
    enum class PerformOperandAction { ignore, replace, append };

    PerformResult perform(FractionOperandInput operandInput, OptionalIndex index);
    // The pair a digit key gives: the selection moves past an operand it created.
    static PerformResult finishedDigit(bool performed, bool createdOperand, OptionalIndex index);
    PerformResult perform(FractionOperatorInput operatorInput, OptionalIndex index);
    PerformResult performBackspace(FractionOperandPart part, OptionalIndex index);
    PerformResult performBackspaceOnOperator(FractionOperandPart part, OptionalIndex index);
    PerformResult performBackspaceOn(
        const FractionOperandType& operand, FractionOperandPart operandPart, OptionalIndex index);
    PerformResult performClear(OptionalIndex index);
    PerformResult performOperandPlusMinus(OptionalIndex index);
    PerformOperandAction actionToPerform(FractionEquationComposerOperandDigitInput digit,
        FractionOperandPart operandPart, const FractionOperandMutable::Digits& components) const;

    FractionEquation::Components& components() noexcept { return m_equation->mutableComponents(); }
    std::int64_t count() const noexcept { return static_cast<std::int64_t>(m_equation->components().size()); }

    std::shared_ptr<FractionEquation> m_equation;
    std::optional<std::int64_t> m_operandPartLimit;
};

} // namespace Abacor
