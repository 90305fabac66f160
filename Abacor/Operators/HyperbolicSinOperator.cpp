/*
 * Takes the hyperbolic sine in doubles, with the result snapped before it becomes a decimal.
 */
#include "Abacor/Operators/HyperbolicSinOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_hyperbolicSinOperatorRegistered
    = registerOperatorClass<HyperbolicSinOperator>();

} // namespace

DecimalNumber HyperbolicSinOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    // Near zero sinh(a) is almost a, so an operand of 1e-15 snaps to 0.
    return decimalFromDouble(snapped(std::sinh(a.doubleValue())));
}

} // namespace Abacor
