/*
 * Takes a base-10 logarithm in doubles, removes near-whole noise and builds the decimal from
 * printed digits.
 */
#include "Abacor/Operators/CommonLogarithmOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_commonLogarithmOperatorRegistered
    = registerOperatorClass<CommonLogarithmOperator>();

} // namespace

DecimalNumber CommonLogarithmOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    // log10(1000) gives 3, while a negative operand gives a NaN that decimalFromText answers with
    // not-a-number.
    return decimalFromText(snapped(std::log10(a.doubleValue())));
}

} // namespace Abacor
