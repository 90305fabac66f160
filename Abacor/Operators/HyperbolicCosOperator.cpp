/*
 * Takes the hyperbolic cosine in doubles and converts the snapped result straight to a decimal,
 * without printed text.
 */
#include "Abacor/Operators/HyperbolicCosOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_hyperbolicCosOperatorRegistered
    = registerOperatorClass<HyperbolicCosOperator>();

} // namespace

DecimalNumber HyperbolicCosOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    // cosh(0) is 1, and 2 and -2 give the same result.
    return decimalFromDouble(snapped(std::cosh(a.doubleValue())));
}

} // namespace Abacor
