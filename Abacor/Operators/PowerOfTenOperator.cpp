/*
 * Computes the power in double arithmetic and returns it as a decimal.
 */
#include "Abacor/Operators/PowerOfTenOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_powerOfTenOperatorRegistered = registerOperatorClass<PowerOfTenOperator>();

} // namespace

DecimalNumber PowerOfTenOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    // The exponent may be fractional or negative: -1 gives 0.1, which is not near a whole number
    // and so passes the snap unchanged.
    return decimalFromText(snapped(std::pow(10.0, a.doubleValue())));
}

} // namespace Abacor
