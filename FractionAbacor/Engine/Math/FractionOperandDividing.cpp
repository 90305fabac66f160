/*
 * Divides by multiplying with the swapped divisor; zero divisors are turned away before the shared
 * perform step.
 */
#include "FractionAbacor/Engine/Math/FractionOperandArithmetic.h"

namespace Abacor {

using FractionOperandArithmetic::exactly;

FractionOperand FractionOperandType::dividing(const FractionOperandType& other) const
{
    if (isNotANumber() || other.isNotANumber() || other.isZero())
        return FractionOperand::notANumber();
    FractionOperand result = FractionOperandArithmetic::perform(
        *this, other,
        [](const Fraction& left, const Fraction& right) -> FractionOperandArithmetic::Terms {
            // The divisor's sign ends up in the denominator: 1/2 by -3/4 gives 4/-6, which perform
            // builds as a negative 4/6.
            return { left.numerator().multiplying(right.denominator(), exactly),
                left.denominator().multiplying(right.numerator(), exactly) };
        },
        "Failed to divide with error: ");
    // A zero denominator is left only by a dividend that had one.
    if (result.denominator() && result.denominator()->isZero())
        return FractionOperand::notANumber();
    return result;
}

} // namespace Abacor
