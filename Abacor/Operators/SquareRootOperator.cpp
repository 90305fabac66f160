/*
 * Computes the square root in double arithmetic and returns it as a decimal.
 */
#include "Abacor/Operators/SquareRootOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_registered = registerOperatorClass<SquareRootOperator>();

} // namespace

DecimalNumber SquareRootOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    // IEEE square roots are correctly rounded, so 9 gives exactly 3 without a snap.
    return decimalFromDouble(std::sqrt(a.doubleValue()));
}

} // namespace Abacor
