/*
 * Computes a factorial along three paths: a constant for 0 and 1, repeated decimal multiplication
 * for whole numbers, and the gamma function for fractions.
 */
#include "Abacor/Operators/FactorialOperator.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "Abacor/Operators/OperatorArithmetic.h"

#include <cmath>

namespace Abacor {

using Foundation::DecimalNumber;
using Foundation::DecimalNumberHandler;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_factorialOperatorRegistered = registerOperatorClass<FactorialOperator>();

// Rounds down to a whole number and never raises.
constexpr DecimalNumberHandler wholeNumberDown { Foundation::RoundingMode::down, 0, false, false, false,
    false };

} // namespace

DecimalNumber FactorialOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    // 0 has to be answered here, because the range check below accepts only numbers above zero.
    if (a == DecimalNumber::zero() || a == DecimalNumber::one())
        return DecimalNumber::one();
    // Not-a-number orders before every number, so it fails the lower bound.
    if (!(a < DecimalNumber(103) && a > DecimalNumber::zero()))
        return DecimalNumber::notANumber();

    DecimalNumber whole = a.rounding(wholeNumberDown);
    // A zero remainder means a is whole: 5 leaves 0, while 2.5 rounds down to 2, leaves 0.5 and
    // goes to the gamma function.
    if (trapped([&] { return a.subtracting(whole); }) == DecimalNumber::zero()) {
        int n = whole.intValue();
        DecimalNumber product(n);
        // For 5 the product starts at 5 and takes in 4, 3, 2 and 1, giving 120.
        for (int factor = n - 1; factor >= 1; --factor) {
            product = trapped([&] { return product.multiplying(DecimalNumber(factor)); });
            if (product.isNaN())
                return product;
        }
        return product;
    }
    // For 2.5, tgamma(3.5) is printed as 3.323351.
    return decimalFromFixedText(std::tgamma(a.doubleValue() + 1.0));
}

} // namespace Abacor
