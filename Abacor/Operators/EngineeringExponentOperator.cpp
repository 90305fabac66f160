#include "Abacor/Operators/EngineeringExponentOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <algorithm>
#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_engineeringExponentOperatorRegistered
    = registerOperatorClass<EngineeringExponentOperator>();

// Any shift this long takes every non-zero decimal out of range (38 digits, exponents -128 to
// 127), so clamping to it changes no result and keeps the shift in a short.
constexpr long long longestShift = 400;

// A compact decimal is whole exactly when its exponent is not negative.
bool isWhole(const DecimalNumber& number)
{
    return !number.isNaN() && (number.isZero() || number.exponent() >= 0);
}

} // namespace

bool EngineeringExponentOperator::holdsExponent(const DecimalNumber& exponent)
{
    using Order = DecimalNumber::ComparisonResult;
    return !exponent.isNaN() && exponent.compare(DecimalNumber(lowestExponent)) != Order::orderedAscending
        && exponent.compare(DecimalNumber(highestExponent)) != Order::orderedDescending;
}

DecimalNumber EngineeringExponentOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>& b, const QVAbacorState*) const
{
    if (!b || a.isNaN() || b->isNaN())
        return DecimalNumber::notANumber();
    // Exactly: a power of ten too large for doubles would make 0 × ∞ of it.
    if (a.isZero())
        return a;
    if (isWhole(*b)) {
        auto shift = static_cast<short>(std::clamp(b->longLongValue(), -longestShift, longestShift));
        return trapped([&] { return a.multiplyingByPowerOf10(shift); });
    }
    return decimalFromDouble(a.doubleValue() * std::pow(10.0, b->doubleValue()));
}

} // namespace Abacor
