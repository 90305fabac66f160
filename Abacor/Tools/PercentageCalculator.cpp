/*
 * Computes percentage results in decimal arithmetic by chaining binary operator objects. Each
 * public method passes its operands through the small wrappers above it, which fetch a shared
 * operator on first use, and hands the unrounded outcome to one final rounding step. The engine
 * state is read only in that step, for its number of decimal places. Intermediate values therefore
 * keep their digits, and failures travel as not-a-number values, not exceptions.
 */
#include "Abacor/Tools/PercentageCalculator.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "Abacor/Operators/AdditionOperator.h"
#include "Abacor/Operators/DivisionOperator.h"
#include "Abacor/Operators/MultiplicationOperator.h"
#include "Abacor/Operators/PercentageOperator.h"
#include "Abacor/Operators/SubtractionOperator.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Platform/Foundation/Decimal/DecimalNumberHandler.h"

#include <cstdint>
#include <memory>

namespace Abacor {

using Foundation::DecimalNumber;

namespace {

// The operators are stateless once made (the percentage one in its binary mode), so one of each
// serves every call on every thread.
template<class Operator> const Operator& binaryOperator()
{
    // Each operator type gets its own instance, built once even when threads race for the first
    // call. The static pointer keeps ownership, so the returned reference stays valid between
    // calls.
    static const std::shared_ptr<Operator> instance = Operator::create();
    return *instance;
}

const PercentageOperator& binaryPercentage()
{
    // The mode is set inside the initializer, so no caller can obtain the operator before it is
    // binary.
    static const std::shared_ptr<PercentageOperator> instance = [] {
        auto percentage = PercentageOperator::create();
        percentage->setIsBinaryOperator(true);
        return percentage;
    }();
    return *instance;
}

// a x (b / 100).
DecimalNumber percentage(const DecimalNumber& a, const DecimalNumber& b)
{
    return binaryPercentage().performWith(a, b, nullptr);
}

DecimalNumber division(const DecimalNumber& a, const DecimalNumber& b)
{
    return binaryOperator<DivisionOperator>().performWith(a, b, nullptr);
}

DecimalNumber multiplication(const DecimalNumber& a, const DecimalNumber& b)
{
    return binaryOperator<MultiplicationOperator>().performWith(a, b, nullptr);
}

DecimalNumber addition(const DecimalNumber& a, const DecimalNumber& b)
{
    return binaryOperator<AdditionOperator>().performWith(a, b, nullptr);
}

DecimalNumber subtraction(const DecimalNumber& a, const DecimalNumber& b)
{
    return binaryOperator<SubtractionOperator>().performWith(a, b, nullptr);
}

const DecimalNumber& hundred()
{
    static const DecimalNumber value(100);
    return value;
}

// Half away from zero at the state's places, read as a 16-bit scale (wrapping, as the equation reads
// it). No raising: a result that leaves the decimal range is not-a-number.
DecimalNumber rounded(const DecimalNumber& value, const QVAbacorState& engineState)
{
    // Going through the unsigned type keeps the low 16 bits: 65538 places become 2, and 65535
    // become -1.
    auto scale = static_cast<short>(static_cast<std::uint16_t>(engineState.numberOfDecimalPlaces()));
    Foundation::DecimalNumberHandler behavior(
        Foundation::RoundingMode::plain, scale, false, false, false, false);
    return value.rounding(behavior);
}

} // namespace

DecimalNumber PercentageCalculator::calculate(
    const DecimalNumber& percentageValue, const DecimalNumber& of, const QVAbacorState& engineState)
{
    // The base goes first here, the reverse of this method's own parameters: 20 percent of 50 is
    // percentage(50, 20), which is 10.
    return rounded(percentage(of, percentageValue), engineState);
}

DecimalNumber PercentageCalculator::calculatePercentageChange(
    const DecimalNumber& beforeValue, const DecimalNumber& afterValue, const QVAbacorState& engineState)
{
    auto difference = subtraction(afterValue, beforeValue);
    // Dividing by the magnitude keeps the sign of the change: from -50 to -25 is 25 / 50, a rise
    // of 50 percent.
    auto quotient = division(difference, absoluteValue(beforeValue));
    return rounded(multiplication(quotient, hundred()), engineState);
}

DecimalNumber PercentageCalculator::calculateDivisionProduct(
    const DecimalNumber& of, const DecimalNumber& by, const QVAbacorState& engineState)
{
    // For 50 as 25 percent, the share is 0.25 and the whole is 200.
    auto share = division(by, hundred());
    if (share.isZero())
        return DecimalNumber::notANumber();
    return rounded(division(of, share), engineState);
}

DecimalNumber PercentageCalculator::calculatePercentageOfAPartValue(
    const DecimalNumber& partValue, const DecimalNumber& wholeValue, const QVAbacorState& engineState)
{
    auto quotient = division(partValue, wholeValue);
    // Rounding comes after the scaling: 1 of 3 at two places gives 33.33, where rounding the
    // quotient first would give 33.
    return rounded(multiplication(quotient, hundred()), engineState);
}

DecimalNumber PercentageCalculator::calculateIncrement(
    const DecimalNumber& of, const DecimalNumber& by, const QVAbacorState& engineState)
{
    return rounded(addition(of, percentage(of, by)), engineState);
}

DecimalNumber PercentageCalculator::calculateDecrement(
    const DecimalNumber& of, const DecimalNumber& by, const QVAbacorState& engineState)
{
    // The percentage is subtracted unrounded: 0.05 less 10 percent at two places is 0.045, giving
    // 0.05, while rounding 0.005 to 0.01 first would give 0.04.
    return rounded(subtraction(of, percentage(of, by)), engineState);
}

DecimalNumber PercentageCalculator::calculatePercentageDifference(
    const DecimalNumber& value1, const DecimalNumber& value2, const QVAbacorState& engineState)
{
    if (!(isPositive(value1) && isPositive(value2)))
        return DecimalNumber::notANumber();
    // The absolute value makes the result independent of argument order: 40 and 60 differ by 20
    // around a mean of 50, so 40 percent either way.
    auto difference = absoluteValue(subtraction(value1, value2));
    auto mean = division(addition(value1, value2), DecimalNumber(2));
    if (mean.isZero())
        return DecimalNumber::notANumber();
    auto quotient = division(difference, mean);
    return rounded(multiplication(quotient, hundred()), engineState);
}

} // namespace Abacor
