#include "FractionAbacor/Engine/Simplifier/FractionSimplifier.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "Abacor/Decimal/NSExceptionCatcher.h"
#include "FractionAbacor/Engine/Math/FractionOperandArithmetic.h"
#include "Platform/Foundation/DecimalNumberCodable.h"

namespace Abacor {

using Foundation::DecimalNumber;
using FractionOperandArithmetic::exactly;

namespace {

// x - q * y, with q = x / y truncated to a whole number, computed exactly: the value the decimal
// remainder gives whenever its steps need no rounding. Where they would (a quotient beyond 38
// digits, or a product q * y beyond 38 digits) that remainder is a wrong number. Here the
// quotient keeps only as many leading digits as leave the product exact, and the rest of x is
// reduced again, pass by pass (each takes at least a digit off); none when no digit can be kept
// or a step cannot be exact.
std::optional<DecimalNumber> exactRemainder(DecimalNumber x, const DecimalNumber& y)
{
    using Foundation::DecimalNumberHandler;
    using Foundation::RoundingMode;
    DecimalNumber magnitude = absoluteValue(y);
    for (int pass = 0; pass < FractionSimplifier::maximumSteps; ++pass) {
        // Truncation toward zero: rounding up for a negative quotient, down for a positive one.
        RoundingMode towardZero
            = Abacor::isNegative(x) != Abacor::isNegative(y) ? RoundingMode::up : RoundingMode::down;
        DecimalNumber quotient = x.dividing(y, DecimalNumberHandler(towardZero, 0, false, false, false, false));
        if (isNotANumber(quotient))
            return std::nullopt;
        std::optional<DecimalNumber> product;
        while (!product) {
            try {
                product = NSExceptionCatcher::catch_([&] { return quotient.multiplying(y, exactly); });
            } catch (const std::exception&) {
                // One digit fewer: rounded toward zero to the next power of ten.
                auto scale = static_cast<short>(-(quotient.exponent() + 1));
                quotient = quotient.rounding(DecimalNumberHandler(towardZero, scale, false, false, false, false));
                if (quotient.isZero() || isNotANumber(quotient))
                    return std::nullopt;
            }
        }
        try {
            x = NSExceptionCatcher::catch_([&] { return x.subtracting(*product, exactly); });
        } catch (const std::exception&) {
            return std::nullopt;
        }
        if (absoluteValue(x) < magnitude)
            return x;
    }
    return std::nullopt;
}

} // namespace

FractionOperand FractionSimplifier::Result::fractionOperand() const
{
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
    if (a.isZero())
        return Result(b, Fraction(DecimalNumber::zero(), DecimalNumber::one()));

    DecimalNumber divisor = greatestCommonDivisor(a, b);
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

DecimalNumber FractionSimplifier::greatestCommonDivisor(const DecimalNumber& x, const DecimalNumber& y)
{
    DecimalNumber dividend = x;
    DecimalNumber divisor = y;
    for (int step = 0; step < maximumSteps; ++step) {
        if (isNotANumber(dividend) || isNotANumber(divisor))
            return DecimalNumber::notANumber();
        if (divisor.isZero())
            return absoluteValue(dividend);
        std::optional<DecimalNumber> remainder = exactRemainder(dividend, divisor);
        if (!remainder)
            return DecimalNumber::notANumber();
        if (remainder->isZero())
            return divisor;
        dividend = divisor;
        divisor = *remainder;
    }
    return divisor;
}

} // namespace Abacor
