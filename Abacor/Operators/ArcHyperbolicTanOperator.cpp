/*
 * Registers the inverse hyperbolic tangent and computes it by way of double, from the first
 * operand alone.
 */
#include "Abacor/Operators/ArcHyperbolicTanOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_arcHyperbolicTanOperatorRegistered
    = registerOperatorClass<ArcHyperbolicTanOperator>();

} // namespace

DecimalNumber ArcHyperbolicTanOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    // std::atanh gives an infinity at 1 and -1, and NaN beyond them.
    return decimalFromDouble(snapped(std::atanh(a.doubleValue())));
}

} // namespace Abacor
