/*
 * Takes the signed cube root by handing a fixed exponent to the shared root helper.
 */
#include "Abacor/Operators/CubicRootOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_cubicRootOperatorRegistered = registerOperatorClass<CubicRootOperator>();

} // namespace

DecimalNumber CubicRootOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    // pow(1000, 1/3) comes out near 9.999999999999998, and signedRoot snaps it to 10.
    return signedRoot(a, 0.3333333333333333);
}

} // namespace Abacor
