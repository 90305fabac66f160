/*
 * Takes the hyperbolic tangent in doubles, snaps it and converts it directly to a decimal.
 */
#include "Abacor/Operators/HyperbolicTanOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_registered = registerOperatorClass<HyperbolicTanOperator>();

} // namespace

DecimalNumber HyperbolicTanOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    // tanh(17) lies about 3.4e-15 below 1, so snapping makes it exactly 1; tanh(16) stays below 1.
    return decimalFromDouble(snapped(std::tanh(a.doubleValue())));
}

} // namespace Abacor
