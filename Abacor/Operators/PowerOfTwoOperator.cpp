/*
 * Computes the power in double arithmetic and returns it as a decimal.
 */
#include "Abacor/Operators/PowerOfTwoOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_powerOfTwoOperatorRegistered = registerOperatorClass<PowerOfTwoOperator>();

} // namespace

DecimalNumber PowerOfTwoOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    // An exponent of 10 gives 1024, and -1 gives 0.5; a result beyond the decimal range comes back
    // as not-a-number.
    return decimalFromText(snapped(std::exp2(a.doubleValue())));
}

} // namespace Abacor
