#pragma once

// Sign tests, sign changes, ordering and a truncating remainder for decimal numbers. None of them
// raises: a failure inside gives not-a-number.

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

namespace Abacor {

// The number compares below zero (true for not-a-number, which orders first).
ABACOR_EXPORT bool isNegative(const Foundation::DecimalNumber& number);
// Zero compares below the number.
ABACOR_EXPORT bool isPositive(const Foundation::DecimalNumber& number);
ABACOR_EXPORT bool isNotANumber(const Foundation::DecimalNumber& number);

// The number made non-positive: a positive number times -1; zero, negative numbers and
// not-a-number as they are.
ABACOR_EXPORT Foundation::DecimalNumber negativeValue(const Foundation::DecimalNumber& number);
// The number made non-negative: a negative number times -1; the rest as it is.
ABACOR_EXPORT Foundation::DecimalNumber absoluteValue(const Foundation::DecimalNumber& number);

// Ordering by compare (not-a-number before every number); the other three follow from it.
ABACOR_EXPORT bool operator<(const Foundation::DecimalNumber& left, const Foundation::DecimalNumber& right);
inline bool operator>(const Foundation::DecimalNumber& left, const Foundation::DecimalNumber& right)
{
    return right < left;
}
inline bool operator<=(const Foundation::DecimalNumber& left, const Foundation::DecimalNumber& right)
{
    return !(right < left);
}
inline bool operator>=(const Foundation::DecimalNumber& left, const Foundation::DecimalNumber& right)
{
    return !(left < right);
}

// The remainder of the division truncated toward zero: its sign follows the dividend (-7 % 2 is
// -1), and it is exact: always smaller than the divisor in magnitude, whatever the operands' sizes
// (1e40 % 97 is 91). A zero divisor or a not-a-number operand gives not-a-number.
ABACOR_EXPORT Foundation::DecimalNumber operator%(
    const Foundation::DecimalNumber& dividend, const Foundation::DecimalNumber& divisor);

} // namespace Abacor
