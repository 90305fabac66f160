/*
 * Turns an operand's whole part, numerator, denominator and sign into one signed fraction, from
 * which its number and its zero test follow.
 */
#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "Abacor/Decimal/NSExceptionCatcher.h"
#include "FractionAbacor/Engine/Math/FractionOperandArithmetic.h"
#include "FractionAbacor/Model/FractionOperand.h"

namespace Abacor {

using Foundation::DecimalNumber;

Fraction FractionOperandType::fractionValue() const
{
    auto i = integer();
    auto n = numerator();
    auto d = denominator();
    bool negative = isNegative();
    auto withSign = [&](const DecimalNumber& value) { return negative ? negativeValue(value) : value; };

    if (!i) {
        // An operand with no parts counts as 0/1, while a numerator or denominator alone has no
        // value.
        if (!n && !d)
            return Fraction(DecimalNumber::zero(), DecimalNumber::one());
        if (n && d)
            return Fraction(withSign(*n), *d);
        return Fraction::notANumber();
    }
    if (n && d) {
        try {
            DecimalNumber whole = NSExceptionCatcher::catch_([&] {
                return i->multiplying(*d, FractionOperandArithmetic::exactly)
                    .adding(*n, FractionOperandArithmetic::exactly);
            });
            // The sign goes on after the parts are joined: a negative 2 1/3 is -(2 * 3 + 1)/3 =
            // -7/3, not -5/3.
            return Fraction(withSign(whole), *d);
        } catch (const std::exception&) {
            return Fraction::notANumber();
        }
    }
    // A lone numerator or denominator beside a whole part is ignored.
    return Fraction(withSign(*i), DecimalNumber::one());
}

DecimalNumber FractionOperandType::numberValue() const
{
    return fractionValue().numberValue();
}

bool FractionOperandType::isZero() const
{
    return numberValue().isZero();
}

} // namespace Abacor
