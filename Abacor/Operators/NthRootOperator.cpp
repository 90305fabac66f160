/*
 * Turns the root's degree into the exponent 1 / b and leaves sign, snapping and conversion to
 * signedRoot.
 */
#include "Abacor/Operators/NthRootOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_nthRootOperatorRegistered = registerOperatorClass<NthRootOperator>();

} // namespace

DecimalNumber NthRootOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>& b, const QVAbacorState*) const
{
    if (!b)
        return DecimalNumber::notANumber();
    // For a = 81 and b = 4 the exponent is 0.25 and the root 3.
    return signedRoot(a, 1.0 / b->doubleValue());
}

} // namespace Abacor
