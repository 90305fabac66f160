/*
 * Divides one by the operand in decimals and registers the operator during static initialization.
 */
#include "Abacor/Operators/MultiplicativeInverseOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_multiplicativeInverseOperatorRegistered
    = registerOperatorClass<MultiplicativeInverseOperator>();

} // namespace

DecimalNumber MultiplicativeInverseOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    // No zero check stands before the division; trapped is what turns a division by 0 into
    // not-a-number.
    return trapped([&] { return DecimalNumber::one().dividing(a); });
}

} // namespace Abacor
