/*
 * Computes the power in double arithmetic and returns it as a decimal.
 */
#include "Abacor/Operators/PowerOfEOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_powerOfEOperatorRegistered = registerOperatorClass<PowerOfEOperator>();

} // namespace

DecimalNumber PowerOfEOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    // The snap must come before the decimal is made: it works on the double, while decimalFromText
    // keeps 17 digits, rounding errors included.
    return decimalFromText(snapped(std::pow(2.718281828459045, a.doubleValue())));
}

} // namespace Abacor
