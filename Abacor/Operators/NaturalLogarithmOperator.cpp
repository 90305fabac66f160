/*
 * Takes the base-e logarithm in doubles and rebuilds the snapped result from its printed digits.
 */
#include "Abacor/Operators/NaturalLogarithmOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_naturalLogarithmOperatorRegistered
    = registerOperatorClass<NaturalLogarithmOperator>();

} // namespace

DecimalNumber NaturalLogarithmOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    // std::log is base e; log(1) is 0, and the minus infinity for 0 becomes not-a-number.
    return decimalFromText(snapped(std::log(a.doubleValue())));
}

} // namespace Abacor
