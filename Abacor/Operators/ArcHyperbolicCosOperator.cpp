/*
 * Registers the inverse hyperbolic cosine and computes it by way of double; the second operand and
 * the engine state are ignored.
 */
#include "Abacor/Operators/ArcHyperbolicCosOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_registered = registerOperatorClass<ArcHyperbolicCosOperator>();

} // namespace

DecimalNumber ArcHyperbolicCosOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    // std::acosh gives NaN for an operand below 1.
    return decimalFromDouble(snapped(std::acosh(a.doubleValue())));
}

} // namespace Abacor
