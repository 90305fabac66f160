#include "FractionAbacor/Engine/Math/FractionOperandArithmetic.h"

namespace Abacor {

FractionOperand FractionOperandType::subtracting(const FractionOperandType& other) const
{
    if (isNotANumber() || other.isNotANumber())
        return FractionOperand::notANumber();
    return FractionOperandArithmetic::perform(
        *this, other,
        [](const Fraction& left, const Fraction& right) -> FractionOperandArithmetic::Terms {
            const auto &a = left.numerator(), &b = left.denominator();
            const auto &c = right.numerator(), &d = right.denominator();
            if (b == d)
                return { a.subtracting(c), b };
            return { a.multiplying(d).subtracting(c.multiplying(b)), b.multiplying(d) };
        },
        "Could not subtract operands with ");
}

} // namespace Abacor
