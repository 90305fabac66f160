/*
 * Subtracts decimals exactly and needs both operands.
 */
#include "Abacor/Operators/SubtractionOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_subtractionOperatorRegistered = registerOperatorClass<SubtractionOperator>();

} // namespace

DecimalNumber SubtractionOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>& b, const QVAbacorState*) const
{
    // Checked first because the lambda below dereferences b, which is undefined behaviour on an
    // empty optional.
    if (!b)
        return DecimalNumber::notANumber();
    // Decimals keep 0.3 - 0.1 at exactly 0.2.
    return trapped([&] { return a.subtracting(*b); });
}

} // namespace Abacor
