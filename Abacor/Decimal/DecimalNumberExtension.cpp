#include "Abacor/Decimal/DecimalNumberExtension.h"

#include "Abacor/Decimal/NSExceptionCatcher.h"

namespace Abacor {

using Foundation::DecimalNumber;
using Foundation::DecimalNumberHandler;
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
    // Quotient rounded toward zero: up when exactly one operand is below zero, else down.
    bool oneNegative = isNegative(dividend) != isNegative(divisor);
    DecimalNumberHandler truncating(
        oneNegative ? Foundation::RoundingMode::up : Foundation::RoundingMode::down, 0, false, false, false,
        false);
    DecimalNumber product;
    try {
        DecimalNumber quotient
            = NSExceptionCatcher::catch_([&] { return dividend.dividing(divisor, truncating); });
        product = NSExceptionCatcher::catch_([&] { return quotient.multiplying(divisor); });
    } catch (const std::exception&) {
        return DecimalNumber::notANumber();
    }
    // The product has the dividend's sign and at most its size, so the difference can neither
    // overflow nor underflow; the guard only keeps the promise that nothing escapes.
    try {
        return dividend.subtracting(product);
    } catch (const Foundation::Exception&) {
        return DecimalNumber::notANumber();
    }
}

} // namespace Abacor
