/*
 * Holds the numeric steps the operators share: snapping near-whole doubles, converting doubles to
 * decimals, applying the angle mode and taking signed roots. Functions of an angle convert it
 * before the call, functions that return one convert it after. The engine state is only read, and
 * a null one means radians.
 */
#include "Abacor/Operators/OperatorArithmetic.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Abacor::OperatorArithmetic {

using Foundation::DecimalNumber;

namespace {

constexpr double pi = 3.141592653589793;

} // namespace

double snapped(double value)
{
    double whole = std::round(value);
    // 2.9999999999999996 is about 4e-16 from 3 and becomes 3. For an infinity the difference is
    // NaN, the test fails and value is returned as it came.
    if (std::fabs(whole - value) < 1e-14)
        return whole;
    return value;
}

DecimalNumber decimalFromDouble(double value)
{
    return DecimalNumber(value);
}

DecimalNumber decimalFromText(double value)
{
    // Infinity and NaN would print as words, not digits.
    if (!std::isfinite(value))
        return DecimalNumber::notANumber();
    // One digit, a point, 16 digits, "E", a sign and at most three exponent digits.
    char text[32];
    // 17 significant digits identify a double exactly, so 0.1 prints as 1.0000000000000001E-01.
    int length = std::snprintf(text, sizeof text, "%.16E", value);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text)
        return DecimalNumber::notANumber();
    return DecimalNumber(std::string_view(text, static_cast<std::size_t>(length)));
}

DecimalNumber decimalFromFixedText(double value)
{
    if (!std::isfinite(value))
        return DecimalNumber::notANumber();
    // Fixed notation spells out every integer digit: up to 309 of them for the largest double.
    char text[400];
    // %F keeps six decimals, so smaller fractions are lost.
    int length = std::snprintf(text, sizeof text, "%F", value);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text)
        return DecimalNumber::notANumber();
    return DecimalNumber(std::string_view(text, static_cast<std::size_t>(length)));
}

double radiansFromDegrees(double degrees)
{
    return decimalFromDouble(degrees * pi / 180).doubleValue();
}

DecimalNumber degreesFromRadians(const DecimalNumber& radians)
{
    return decimalFromDouble(radians.doubleValue() * 180 / pi);
}

bool isDegModeEnabled(const QVAbacorState* engineState)
{
    return engineState && engineState->isDegModeEnabled();
}

DecimalNumber withAngleIn(
    double (*function)(double), const DecimalNumber& a, const QVAbacorState* engineState)
{
    double angle = a.doubleValue();
    if (isDegModeEnabled(engineState))
        angle = radiansFromDegrees(angle);
    return decimalFromDouble(snapped(function(angle)));
}

DecimalNumber withAngleOut(
    double (*function)(double), const DecimalNumber& a, const QVAbacorState* engineState)
{
    // Snapping happens in radians, before the conversion, so the degrees themselves are not
    // snapped.
    DecimalNumber angle = decimalFromDouble(snapped(function(a.doubleValue())));
    if (isDegModeEnabled(engineState))
        return degreesFromRadians(angle);
    return angle;
}

DecimalNumber signedRoot(const DecimalNumber& a, double exponent)
{
    // The absolute value keeps pow from giving NaN for a negative base; -8 with exponent 1/3
    // becomes 8, then 2, and gets its sign back below.
    double root = snapped(std::pow(std::fabs(a.doubleValue()), exponent));
    return decimalFromText(isPositive(a) ? root : -root);
}

} // namespace Abacor::OperatorArithmetic
