/*
 * Multiplies numerators and denominators separately as signed fractions, through the shared
 * perform step.
 */
#include "FractionAbacor/Engine/Math/FractionOperandArithmetic.h"

namespace Abacor {

using FractionOperandArithmetic::exactly;

FractionOperand FractionOperandType::multiplying(const FractionOperandType& other) const
{
    if (isNotANumber() || other.isNotANumber())
        return FractionOperand::notANumber();
    return FractionOperandArithmetic::perform(
        *this, other,
        [](const Fraction& left, const Fraction& right) -> FractionOperandArithmetic::Terms {
            // Two negative operands carry both signs in the numerators, where they cancel: -1/2
            // times -3/4 gives 3/8.
            return { left.numerator().multiplying(right.numerator(), exactly),
                left.denominator().multiplying(right.denominator(), exactly) };
        },
        "Could not multiply operands with ");
}

} // namespace Abacor
