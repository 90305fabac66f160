/*
 * Registers the arccosine operator and computes it in double precision, with the engine state
 * passed along for the angle conversion.
 */
#include "Abacor/Operators/ArcCosOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_arcCosOperatorRegistered = registerOperatorClass<ArcCosOperator>();

} // namespace

DecimalNumber ArcCosOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState* engineState) const
{
    // std::acos answers in radians, and NaN for x outside -1...1.
    return withAngleOut([](double x) { return std::acos(x); }, a, engineState);
}

} // namespace Abacor
