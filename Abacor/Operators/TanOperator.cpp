/*
 * Computes the tangent through the shared angle path.
 */
#include "Abacor/Operators/TanOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_tanOperatorRegistered = registerOperatorClass<TanOperator>();

} // namespace

DecimalNumber TanOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState* engineState) const
{
    // In degree mode 45 becomes about 0.785398 radians, whose double tangent can fall just short
    // of 1; the snap in withAngleIn makes it 1.
    return withAngleIn([](double x) { return std::tan(x); }, a, engineState);
}

} // namespace Abacor
