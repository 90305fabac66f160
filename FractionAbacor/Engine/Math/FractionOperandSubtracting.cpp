/*
 * Subtracts the second operand from the first as signed fractions, through the shared perform
 * step.
 */
#include "FractionAbacor/Engine/Math/FractionOperandArithmetic.h"

namespace Abacor {

using FractionOperandArithmetic::exactly;

FractionOperand FractionOperandType::subtracting(const FractionOperandType& other) const
{
    if (isNotANumber() || other.isNotANumber())
        return FractionOperand::notANumber();
    return FractionOperandArithmetic::perform(
        *this, other,
        [](const Fraction& left, const Fraction& right) -> FractionOperandArithmetic::Terms {
            const auto &a = left.numerator(), &b = left.denominator();
            const auto &c = right.numerator(), &d = right.denominator();
            // With equal denominators no products are needed, so large denominators cannot
            // overflow here and 5/6 - 1/6 stays 4/6. Otherwise 1/2 - 1/3 becomes (3 - 2)/6.
            if (b == d)
                return { a.subtracting(c, exactly), b };
            return { a.multiplying(d, exactly).subtracting(c.multiplying(b, exactly), exactly),
                b.multiplying(d, exactly) };
        },
        "Could not subtract operands with ");
}

} // namespace Abacor
