/*
 * Squares a decimal without going through a double.
 */
#include "Abacor/Operators/SquareOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_squareOperatorRegistered = registerOperatorClass<SquareOperator>();

} // namespace

DecimalNumber SquareOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    // Staying in decimals keeps 0.1 squared at exactly 0.01; an overflow is trapped and gives
    // not-a-number.
    return trapped([&] { return a.multiplying(a); });
}

} // namespace Abacor
