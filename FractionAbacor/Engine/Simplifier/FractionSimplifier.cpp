/*
 * Divides both parts of a fraction by their greatest common divisor and reports the divisor with
 * the reduced fraction. The divisor comes from Euclid's algorithm on the magnitudes, and the sign
 * is put back on the numerator afterwards. A Result can be shown as an operand or written and read
 * under its two keys.
 */
#include "FractionAbacor/Engine/Simplifier/FractionSimplifier.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "Abacor/Decimal/NSExceptionCatcher.h"
#include "FractionAbacor/Engine/Math/FractionOperandArithmetic.h"
#include "Platform/Foundation/Decimal/DecimalNumberCodable.h"

namespace Abacor {

using Foundation::DecimalNumber;
using FractionOperandArithmetic::exactly;

FractionOperand FractionSimplifier::Result::fractionOperand() const
{
    // Two signs cancel, so -1/-2 is positive while -1/2 and 1/-2 are both negative. The operand
    // keeps the sign apart from its magnitudes.
    bool negative = Abacor::isNegative(m_result.numerator()) != Abacor::isNegative(m_result.denominator());
    return FractionOperand(
        std::nullopt, absoluteValue(m_result.numerator()), absoluteValue(m_result.denominator()), negative);
}

std::string FractionSimplifier::Result::debugDescription() const
{
    return "Simplification factor " + m_factor.description() + "\nResult: " + m_result.debugDescription();
}

void FractionSimplifier::Result::encode(Foundation::Encoder& encoder) const
{
    encoder.beginObject();
    encoder.encode(factorKey, m_factor);
    encoder.encode(resultKey, m_result);
}

// Reads the same two keys that encode writes and takes the values as stored, without reducing
// again.
FractionSimplifier::Result FractionSimplifier::Result::decode(const Foundation::Decoder& decoder)
{
    DecimalNumber factor = decoder.decode<DecimalNumber>(factorKey);
    Fraction result = decoder.decode<Fraction>(resultKey);
    return Result(factor, result);
}

std::optional<FractionSimplifier::Result> FractionSimplifier::reduceToLowestTerm(const Fraction& fraction)
{
    if (fraction.isNotANumber())
        return std::nullopt;
    DecimalNumber a = absoluteValue(fraction.numerator());
    DecimalNumber b = absoluteValue(fraction.denominator());
    // x/0 has no value to keep while reducing.
    if (b.isZero())
        return std::nullopt;
    // Handled ahead of the divisor search: 0/7 reports factor 7 and becomes 0/1.
    if (a.isZero())
        return Result(b, Fraction(DecimalNumber::zero(), DecimalNumber::one()));

    DecimalNumber divisor = greatestCommonDivisor(a, b);
    // This is the usual way out for a fraction already in lowest terms; callers must tell it apart
    // from the failure result below, which does hold a value.
    if (divisor == DecimalNumber::one())
        return std::nullopt;
    Result failure(DecimalNumber::notANumber(), Fraction::notANumber());
    if (isNotANumber(divisor))
        return failure;
    try {
        // Exact divisions: a divisor that does not divide both parts would change the value.
        DecimalNumber numerator = NSExceptionCatcher::catch_([&] { return a.dividing(divisor, exactly); });
        DecimalNumber denominator = NSExceptionCatcher::catch_([&] { return b.dividing(divisor, exactly); });
        if (fraction.isNegative())
            numerator = negativeValue(numerator);
        return Result(divisor, Fraction(numerator, denominator));
    } catch (const std::exception&) {
        return failure;
    }
}

// For 4 and 6 the pairs are (4, 6), (6, 4) and (4, 2), which gives 2; a smaller first number only
// costs one extra step, as its remainder swaps the two. For 1.5 and 2 the result is 0.5, so 1.5/2
// reduces to 3/4.
DecimalNumber FractionSimplifier::greatestCommonDivisor(const DecimalNumber& x, const DecimalNumber& y)
{
    DecimalNumber dividend = x;
    DecimalNumber divisor = y;
    for (int step = 0; step < maximumSteps; ++step) {
        if (isNotANumber(dividend) || isNotANumber(divisor))
            return DecimalNumber::notANumber();
        if (divisor.isZero())
            return absoluteValue(dividend);
        // The decimal remainder is exact whatever the quotient's size.
        DecimalNumber remainder = dividend % divisor;
        if (isNotANumber(remainder))
            return DecimalNumber::notANumber();
        if (remainder.isZero())
            return divisor;
        dividend = divisor;
        divisor = remainder;
    }
    return divisor;
}

} // namespace Abacor
