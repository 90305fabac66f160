/*
 * Takes a base-2 logarithm in double arithmetic and registers the operator during static
 * initialization.
 */
#include "Abacor/Operators/BinaryLogarithmOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_binaryLogarithmOperatorRegistered
    = registerOperatorClass<BinaryLogarithmOperator>();

} // namespace

DecimalNumber BinaryLogarithmOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    // For 8 this gives 3; for 0 log2 gives minus infinity, which decimalFromText turns into
    // not-a-number.
    return decimalFromText(snapped(std::log2(a.doubleValue())));
}

} // namespace Abacor
