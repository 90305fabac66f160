/*
 * Raises one operand to the other with pow and keeps the unsnapped result, read back from printed
 * digits.
 */
#include "Abacor/Operators/NthExponentOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_nthExponentOperatorRegistered = registerOperatorClass<NthExponentOperator>();

} // namespace

DecimalNumber NthExponentOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>& b, const QVAbacorState*) const
{
    if (!b)
        return DecimalNumber::notANumber();
    // pow gives NaN for a negative base with a fractional exponent, and that becomes not-a-number.
    return decimalFromText(std::pow(a.doubleValue(), b->doubleValue()));
}

} // namespace Abacor
