#include "FractionAbacor/Model/FractionOperandToMutableHelper.h"

namespace Abacor {

std::shared_ptr<FractionOperandMutable> FractionOperandToMutableHelper::mutableOperand(
    const FractionOperandType& operand)
{
    // Mutable operands are only made by create(), so each is owned by a shared pointer; the shared
    // object is handed out for editing, as the caller asked.
    if (auto* shared = dynamic_cast<const FractionOperandMutable*>(&operand))
        return std::const_pointer_cast<FractionOperandMutable>(shared->shared_from_this());
    return FractionOperandMutable::create(inputDigits(operand.integer()), inputDigits(operand.numerator()),
        inputDigits(operand.denominator()), operand.isNegative());
}

FractionOperandMutable::Digits FractionOperandToMutableHelper::inputDigits(
    const std::optional<Foundation::DecimalNumber>& number)
{
    FractionOperandMutable::Digits digits;
    if (!number)
        return digits;
    // The sign, the separator and the letters of "NaN" are skipped.
    for (char character : number->description()) {
        if (character >= '0' && character <= '9')
            digits.push_back(static_cast<FractionEquationComposerOperandDigitInput>(character - '0'));
    }
    return digits;
}

} // namespace Abacor
