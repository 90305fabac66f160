/*
 * Computes the sine through the shared angle path.
 */
#include "Abacor/Operators/SinOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_sinOperatorRegistered = registerOperatorClass<SinOperator>();

} // namespace

DecimalNumber SinOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState* engineState) const
{
    // A lambda without captures converts to the function pointer withAngleIn takes, and its double
    // parameter selects the double overload of std::sin.
    return withAngleIn([](double x) { return std::sin(x); }, a, engineState);
}

} // namespace Abacor
