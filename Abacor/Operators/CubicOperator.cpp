/*
 * Cubes a decimal by two trapped multiplications, staying in decimals so that no double rounding
 * enters the result.
 */
#include "Abacor/Operators/CubicOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_cubicOperatorRegistered = registerOperatorClass<CubicOperator>();

} // namespace

DecimalNumber CubicOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    DecimalNumber square = trapped([&] { return a.multiplying(a); });
    // A failed square is returned at once, so the second multiplication never runs on
    // not-a-number.
    if (square.isNaN())
        return square;
    return trapped([&] { return square.multiplying(a); });
}

} // namespace Abacor
