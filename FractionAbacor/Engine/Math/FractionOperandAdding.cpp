/*
 * Adds two operands as signed fractions and leaves the trap, the logging and the building of the
 * result to FractionOperandArithmetic::perform.
 */
#include "FractionAbacor/Engine/Math/FractionOperandArithmetic.h"

namespace Abacor {

FractionOperand FractionOperandType::adding(const FractionOperandType& other) const
{
    if (isNotANumber() || other.isNotANumber())
        return FractionOperand::notANumber();
    return FractionOperandArithmetic::perform(
        *this, other,
        [](const Fraction& left, const Fraction& right) -> FractionOperandArithmetic::Terms {
            const auto &a = left.numerator(), &b = left.denominator();
            const auto &c = right.numerator(), &d = right.denominator();
            // Equal denominators are kept: 1/6 + 3/6 gives 4/6, where cross-multiplying would give
            // 24/36.
            if (b == d)
                return { a.adding(c), b };
            return { a.multiplying(d).adding(c.multiplying(b)), b.multiplying(d) };
        },
        "Could not add operands with ");
}

} // namespace Abacor
