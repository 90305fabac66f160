// The percentage tools: each operation at 2 places, the half-away-from-zero rounding, and the
// not-a-number results of zero divisors, bad inputs and failed steps.
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Tools/PercentageCalculator.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace Abacor;
using Foundation::DecimalNumber;

namespace {

using Operation
    = std::function<DecimalNumber(const DecimalNumber&, const DecimalNumber&, const QVAbacorState&)>;

// One call and its expected text. Inputs are kept as strings so that values such as 12.5 reach the
// decimal type without passing through binary floating point.
struct Case {
    const char* name;
    Operation operation;
    const char* a;
    const char* b;
    const char* expected; // "NaN" for not-a-number
};

// The operations take their rounding scale from the state, so each test builds one with the scale
// it needs.
std::shared_ptr<QVAbacorState> stateWithPlaces(std::int64_t places)
{
    auto state = QVAbacorState::create();
    state->setNumberOfDecimalPlaces(places);
    return state;
}

void check(const Case& each, const QVAbacorState& state)
{
    SCOPED_TRACE(std::string(each.name) + "(" + each.a + ", " + each.b + ")");
    auto result = each.operation(DecimalNumber(each.a), DecimalNumber(each.b), state);
    // Comparing texts lets one check cover numbers and not-a-number alike. It also fixes the form:
    // a result of 12 at two places must read "12", not "12.00".
    EXPECT_EQ(result.description(), each.expected);
}

} // namespace

TEST(PercentageCalculatorTests, OperationsAtTwoPlaces)
{
    // The less obvious rows: 12.5 * 33 / 100 is 4.125, and 4.13 rules out rounding halves to even,
    // which would give 4.12. The change from -50 to -25 is 25 over the magnitude 50, so it is
    // positive 50. The difference of 10 and 20 is 10 over their mean 15, or 66.67, in either
    // order. A zero or negative input to the difference gives not-a-number even when the mean is
    // not zero, as with 0 and 20.
    const Case cases[] = {
        { "calculate", PercentageCalculator::calculate, "15", "80", "12" },
        { "calculate", PercentageCalculator::calculate, "12.5", "33", "4.13" },
        { "calculate", PercentageCalculator::calculate, "-12.5", "33", "-4.13" },
        { "change", PercentageCalculator::calculatePercentageChange, "50", "75", "50" },
        { "change", PercentageCalculator::calculatePercentageChange, "50", "25", "-50" },
        { "change", PercentageCalculator::calculatePercentageChange, "-50", "-25", "50" },
        { "change", PercentageCalculator::calculatePercentageChange, "0", "25", "NaN" },
        { "divisionProduct", PercentageCalculator::calculateDivisionProduct, "30", "20", "150" },
        { "divisionProduct", PercentageCalculator::calculateDivisionProduct, "30", "0", "NaN" },
        { "partValue", PercentageCalculator::calculatePercentageOfAPartValue, "1", "3", "33.33" },
        { "partValue", PercentageCalculator::calculatePercentageOfAPartValue, "2", "3", "66.67" },
        { "partValue", PercentageCalculator::calculatePercentageOfAPartValue, "1", "0", "NaN" },
        { "increment", PercentageCalculator::calculateIncrement, "200", "15", "230" },
        { "decrement", PercentageCalculator::calculateDecrement, "200", "15", "170" },
        { "difference", PercentageCalculator::calculatePercentageDifference, "10", "20", "66.67" },
        { "difference", PercentageCalculator::calculatePercentageDifference, "20", "10", "66.67" },
        { "difference", PercentageCalculator::calculatePercentageDifference, "0", "20", "NaN" },
        { "difference", PercentageCalculator::calculatePercentageDifference, "10", "-20", "NaN" },
    };
    auto state = stateWithPlaces(2);
    for (const auto& each : cases)
        check(each, *state);
}

TEST(PercentageCalculatorTests, ZeroPlacesRoundHalvesAwayFromZero)
{
    // 50 * 3 / 100 is 1.5 and becomes 2, while -1.5 becomes -2; rounding halves upward would give
    // -1 there. 49 * 3 / 100 is 1.47, below the half, so it drops to 1.
    const Case cases[] = {
        { "calculate", PercentageCalculator::calculate, "50", "3", "2" },
        { "calculate", PercentageCalculator::calculate, "50", "-3", "-2" },
        { "calculate", PercentageCalculator::calculate, "49", "3", "1" },
        { "partValue", PercentageCalculator::calculatePercentageOfAPartValue, "1", "3", "33" },
    };
    auto state = stateWithPlaces(0);
    for (const auto& each : cases)
        check(each, *state);
}

TEST(PercentageCalculatorTests, NotANumberPassesThroughEveryOperation)
{
    const Operation operations[] = {
        PercentageCalculator::calculate,
        PercentageCalculator::calculatePercentageChange,
        PercentageCalculator::calculateDivisionProduct,
        PercentageCalculator::calculatePercentageOfAPartValue,
        PercentageCalculator::calculateIncrement,
        PercentageCalculator::calculateDecrement,
        PercentageCalculator::calculatePercentageDifference,
    };
    auto state = stateWithPlaces(2);
    for (std::size_t index = 0; index < std::size(operations); ++index) {
        SCOPED_TRACE(index);
        // Not-a-number is tried in each position beside a plain 5, so neither a zero divisor nor
        // an overflow can be the cause of the result.
        EXPECT_TRUE(operations[index](DecimalNumber::notANumber(), DecimalNumber(5), *state).isNaN());
        EXPECT_TRUE(operations[index](DecimalNumber(5), DecimalNumber::notANumber(), *state).isNaN());
    }
}

TEST(PercentageCalculatorTests, FailedStepsAndOddScalesGiveNotANumberOrAValue)
{
    auto state = stateWithPlaces(2);
    // The product overflows inside the trap: not-a-number, nothing thrown.
    EXPECT_TRUE(
        PercentageCalculator::calculateIncrement(DecimalNumber::maximum(), DecimalNumber(1000), *state)
            .isNaN());
    // A scale far outside the 16-bit range wraps instead of stopping the program.
    for (std::int64_t places : { std::int64_t { 70000 }, std::int64_t { -70000 }, std::int64_t { 32767 } }) {
        SCOPED_TRACE(places);
        // Reduced to a signed 16-bit value, 70000 becomes 4464 and -70000 becomes -4464. 32767 is
        // the largest value that fits and is used below as the mark for no rounding.
        auto odd = stateWithPlaces(places);
        // Only the absence of an exception is checked; the value at such a scale is left open.
        EXPECT_NO_THROW(PercentageCalculator::calculate(DecimalNumber(15), DecimalNumber(80), *odd));
    }
    // No scale: the exact value.
    EXPECT_EQ(
        PercentageCalculator::calculate(DecimalNumber("12.5"), DecimalNumber(33), *stateWithPlaces(32767))
            .description(),
        "4.125");
}
