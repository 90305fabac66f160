/*
 * Divides two decimals, answering a missing or zero divisor before any division is tried.
 */
#include "Abacor/Operators/DivisionOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_divisionOperatorRegistered = registerOperatorClass<DivisionOperator>();

} // namespace

DecimalNumber DivisionOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>& b, const QVAbacorState*) const
{
    // The test for an empty b must come first, because *b on an empty optional is undefined.
    if (!b || *b == DecimalNumber::zero())
        return DecimalNumber::notANumber();
    return trapped([&] { return a.dividing(*b); });
}

} // namespace Abacor
