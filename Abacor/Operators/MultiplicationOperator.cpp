/*
 * Multiplies two decimals without passing through doubles and registers the operator during static
 * initialization.
 */
#include "Abacor/Operators/MultiplicationOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_multiplicationOperatorRegistered
    = registerOperatorClass<MultiplicationOperator>();

} // namespace

DecimalNumber MultiplicationOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>& b, const QVAbacorState*) const
{
    // An empty optional must not be dereferenced, so a missing factor ends here with not-a-number.
    if (!b)
        return DecimalNumber::notANumber();
    return trapped([&] { return a.multiplying(*b); });
}

} // namespace Abacor
