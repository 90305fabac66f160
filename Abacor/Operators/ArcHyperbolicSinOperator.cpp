/*
 * Registers the inverse hyperbolic sine and computes it by way of double; the second operand and
 * the engine state are ignored.
 */
#include "Abacor/Operators/ArcHyperbolicSinOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_arcHyperbolicSinOperatorRegistered
    = registerOperatorClass<ArcHyperbolicSinOperator>();

} // namespace

DecimalNumber ArcHyperbolicSinOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    // std::asinh is defined for every real operand, negative ones included.
    return decimalFromDouble(snapped(std::asinh(a.doubleValue())));
}

} // namespace Abacor
