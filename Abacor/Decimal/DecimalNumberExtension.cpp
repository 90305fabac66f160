#include "Abacor/Decimal/DecimalNumberExtension.h"

#include "Abacor/Decimal/NSExceptionCatcher.h"

#include <algorithm>

namespace Abacor {

using Foundation::DecimalNumber;
using Foundation::UInt128;
using Ordering = DecimalNumber::ComparisonResult;

namespace {

// The number times -1, not-a-number when that raises.
DecimalNumber negated(const DecimalNumber& number)
{
    try {
        return NSExceptionCatcher::catch_([&] { return number.multiplying(DecimalNumber(-1)); });
    } catch (const std::exception&) {
        return DecimalNumber::notANumber();
    }
}

// (x + y) mod m for x, y below m < 2^127, so that the sum cannot wrap.
UInt128 addModulo(UInt128 x, UInt128 y, UInt128 m)
{
    UInt128 sum = x + y;
    return sum >= m ? sum - m : sum;
}

// 10x mod m for x below m.
UInt128 timesTenModulo(UInt128 x, UInt128 m)
{
    UInt128 result = 0;
    for (int step = 0; step < 10; ++step)
        result = addModulo(result, x, m);
    return result;
}

// x y mod m for x, y below m < 2^127, by doubling and adding: no 256-bit product needed.
UInt128 multiplyModulo(UInt128 x, UInt128 y, UInt128 m)
{
    UInt128 result = 0;
    for (int bit = 127; bit >= 0; --bit) {
        result = addModulo(result, result, m);
        if ((y >> bit) & 1)
            result = addModulo(result, x, m);
    }
    return result;
}

} // namespace

bool isNegative(const DecimalNumber& number)
{
    return number.compare(DecimalNumber::zero()) == Ordering::orderedAscending;
}

bool isPositive(const DecimalNumber& number)
{
    return DecimalNumber::zero().compare(number) == Ordering::orderedAscending;
}

bool isNotANumber(const DecimalNumber& number)
{
    return number.isEqualToNumber(DecimalNumber::notANumber());
}

DecimalNumber negativeValue(const DecimalNumber& number)
{
    if (isNotANumber(number))
        return number;
    if (isPositive(number))
        return negated(number);
    return number;
}

DecimalNumber absoluteValue(const DecimalNumber& number)
{
    if (isNotANumber(number))
        return number;
    if (isNegative(number))
        return negated(number);
    return number;
}

bool operator<(const DecimalNumber& left, const DecimalNumber& right)
{
    return left.compare(right) == Ordering::orderedAscending;
}

DecimalNumber operator%(const DecimalNumber& dividend, const DecimalNumber& divisor)
{
    // Computed on the integer mantissas, not through a rounded quotient: with both operands scaled to
    // the smaller exponent, a % b is (A mod B) x 10^e, and A mod B is below B and below A, so it
    // always has a mantissa of at most 38 digits. (A quotient of 39 digits or more would be rounded,
    // and 1e40 % 97 would come out as 800 instead of 91.)
    if (dividend.isNaN() || divisor.isNaN() || divisor.isZero())
        return DecimalNumber::notANumber();
    if (dividend.isZero())
        return DecimalNumber::zero();
    const UInt128 a = dividend.mantissa();
    const UInt128 b = divisor.mantissa();
    const int exponent = std::min(dividend.exponent(), divisor.exponent());
    UInt128 remainder;
    if (dividend.exponent() >= divisor.exponent()) {
        // A = a x 10^k, B = b.
        int k = dividend.exponent() - divisor.exponent();
        UInt128 power = 1 % b;
        for (int step = 0; step < k; ++step)
            power = timesTenModulo(power, b);
        remainder = multiplyModulo(a % b, power, b);
    } else {
        // A = a, B = b x 10^k; once B exceeds A the remainder is A itself.
        int k = divisor.exponent() - dividend.exponent();
        UInt128 scaled = b;
        bool beyond = false;
        for (int step = 0; step < k && !beyond; ++step) {
            if (scaled > a / 10)
                beyond = true;
            else
                scaled *= 10;
        }
        remainder = beyond ? a : a % scaled;
    }
    return DecimalNumber(remainder, exponent, dividend.isSignMinus());
}

} // namespace Abacor
