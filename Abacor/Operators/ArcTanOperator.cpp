/*
 * Registers the arctangent operator and computes it in double precision, with the engine state
 * passed along for the angle conversion.
 */
#include "Abacor/Operators/ArcTanOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_arcTanOperatorRegistered = registerOperatorClass<ArcTanOperator>();

} // namespace

DecimalNumber ArcTanOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState* engineState) const
{
    // std::atan takes every real x and answers in radians, between -pi/2 and pi/2.
    return withAngleOut([](double x) { return std::atan(x); }, a, engineState);
}

} // namespace Abacor
