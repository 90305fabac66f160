#pragma once

// The arithmetic steps the operator classes share: the trapped exact path on decimals and the
// double path with its snap and its two ways back to a decimal. Nothing here raises.

#include "Abacor/Decimal/NSExceptionCatcher.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

#include <exception>
#include <utility>

namespace Abacor {
class QVAbacorState;
}

namespace Abacor::OperatorArithmetic {

// Runs a raising decimal operation through the framework's trap; a trapped failure (overflow,
// underflow, division by zero) gives not-a-number.
template<typename Operation> Foundation::DecimalNumber trapped(Operation&& operation)
{
    try {
        return NSExceptionCatcher::catch_(std::forward<Operation>(operation));
    } catch (const std::exception&) {
        return Foundation::DecimalNumber::notANumber();
    }
}

// A result within 1e-14 of a whole number becomes that whole number (halves round away from zero);
// this rescues results such as the sine of 180 degrees or a cube root that is a few ulps off.
double snapped(double value);

// The decimal of the shortest text that reads back as the double; not-a-number for a double that is
// not finite or lies outside the decimal range. A negative zero gives zero.
Foundation::DecimalNumber decimalFromDouble(double value);

// The double written with "%.16E" (17 significant digits) and read back as a decimal; not-a-number
// for a double that is not finite or a value outside the decimal range.
Foundation::DecimalNumber decimalFromText(double value);

// The double written with "%F" (fixed notation, six decimals) and read back as a decimal;
// not-a-number for a double that is not finite.
Foundation::DecimalNumber decimalFromFixedText(double value);

// An angle in degrees as the trigonometric functions take it: the double times pi over 180, passed
// once through a decimal.
double radiansFromDegrees(double degrees);

// An angle in radians given in degrees: times 180 over pi, made a decimal (no second snap).
Foundation::DecimalNumber degreesFromRadians(const Foundation::DecimalNumber& radians);

// The state's angle mode; no state reads as a fresh one (radians).
bool isDegModeEnabled(const QVAbacorState* engineState);

// A trigonometric function of an angle (sine, cosine, tangent): in degree mode the operand is
// converted to radians first; the result is snapped and made a decimal from double.
Foundation::DecimalNumber withAngleIn(
    double (*function)(double), const Foundation::DecimalNumber& a, const QVAbacorState* engineState);

// An inverse trigonometric function (arcsine, arccosine, arctangent): the result is snapped and made
// a decimal from double, then, in degree mode, converted to degrees.
Foundation::DecimalNumber withAngleOut(
    double (*function)(double), const Foundation::DecimalNumber& a, const QVAbacorState* engineState);

// The root of |a| with the given exponent (pow, snapped) carrying the sign of a, as a decimal from
// text: the cube root of -8 is -2, and so is the 2nd root of -4.
Foundation::DecimalNumber signedRoot(const Foundation::DecimalNumber& a, double exponent);

} // namespace Abacor::OperatorArithmetic
