/*
 * Checks how a list of equation items is reduced before it is solved: a binary operator right
 * after another one takes its place, and a percentage after an addition or subtraction turns into
 * an additive percentage that carries its computed share. Lists are written as text, turned into
 * items, and compared as rendered text or object by object. One helper reduces a list with a fresh
 * reducer, and the other also solves the reduced list and gives its value as text. Both pass a
 * null state.
 */
#include "Abacor/Operators/AdditivePercentageOperator.h"
#include "Abacor/Operators/PercentageOperator.h"
#include "Abacor/Solver/InfixOperatorReducer.h"
#include "tests/Abacor/SolverTestSupport.h"

#include <gtest/gtest.h>

using namespace Abacor;
using namespace AbacorTesting;
using Foundation::DecimalNumber;

namespace {

EquationItems reduce(const EquationItems& list)
{
    return InfixOperatorReducer::create()->reduce(list, nullptr);
}

// The reduction has to come first: it turns 50 + 10 % into 50 + 10 A(5), which then solves to 55.
std::string close(const EquationItems& list)
{
    return valueText(InfixSolver::create()->solve(reduce(list), nullptr)->output());
}

TEST(InfixOperatorReducerTests, ABinaryOperatorReplacesTheOneBeforeIt)
{
    const struct {
        const char* items;
        const char* reduced;
    } cases[] = {
        { "5 + x 3", "5 x 3" },
        { "5 + x - 3", "5 - 3" },
        // One pass drops the parenthesis, the next the multiplication.
        { "5 x ( + 3", "5 + 3" },
        { "( + 3", "+ 3" },
        // Unary operators and parentheses are not replaced.
        { "5 sqrt + 3", "5 sqrt + 3" },
        { "5 + ( 3 )", "5 + ( 3 )" },
        { "( ( 3 ) )", "( ( 3 ) )" },
        { "5 + sqrt", "5 + sqrt" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.items);
        EXPECT_EQ(render(reduce(items(test.items))), test.reduced);
    }
}

TEST(InfixOperatorReducerTests, AnUnchangedListComesBackWithTheSameObjects)
{
    auto list = items("2 + ( 3 x 4 ) sqrt x 10 %");
    auto reduced = reduce(list);
    // Comparing the lists compares the pointers, so items rebuilt with equal content would fail
    // here.
    EXPECT_EQ(reduced, list);
}

TEST(InfixOperatorReducerTests, KeptItemsAreTheInputsObjects)
{
    auto list = items("5 + x 3");
    auto reduced = reduce(list);
    ASSERT_EQ(reduced.size(), 3u);
    EXPECT_EQ(reduced[0], list[0]);
    // The x moves from index 2 to index 1, because the + it replaces is gone.
    EXPECT_EQ(reduced[1], list[2]);
    EXPECT_EQ(reduced[2], list[3]);
}

TEST(InfixOperatorReducerTests, APercentageAfterAnAdditionBecomesAnAdditivePercentage)
{
    auto list = items("50 + 10 %");
    auto reduced = reduce(list);
    EXPECT_EQ(render(reduced), "50 + 10 A(5)");
    ASSERT_EQ(reduced.size(), 4u);
    auto additive = std::dynamic_pointer_cast<AdditivePercentageOperator>(reduced[3]);
    ASSERT_TRUE(additive);
    EXPECT_EQ(additive->additiveOperator(), list[1]);
    // The operand 10 is kept as the percentage, while the rendered 5 is that share of the source
    // 50.
    EXPECT_EQ(additive->percentageValue(), DecimalNumber(10));
    EXPECT_EQ(reduced[0], list[0]);
    EXPECT_EQ(reduced[2], list[2]);
    // Reducing again keeps the additive percentage.
    auto again = reduce(reduced);
    EXPECT_EQ(again, reduced);
}

TEST(InfixOperatorReducerTests, PercentagesClose)
{
    const struct {
        const char* items;
        const char* reduced;
        const char* value;
    } cases[] = {
        { "50 + 10 %", "50 + 10 A(5)", "55" },
        { "50 - 10 %", "50 - 10 A(5)", "45" },
        // The source is the running value before the percentage's number.
        { "2 x 3 + 10 %", "2 x 3 + 10 A(0.6)", "6.6" },
        // Not after + or -: a plain percentage.
        { "50 x 10 %", "50 x 10 %", "5" },
        { "200 x 5 %", "200 x 5 %", "10" },
        { "10 %", "10 %", "0.1" },
        // No source value: the percentage stays.
        { "( + 10 %", "+ 10 %", "0.2" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.items);
        EXPECT_EQ(render(reduce(items(test.items))), test.reduced);
        // In the last row 10 % is 0.1, and the + without a left operand uses it twice, which gives
        // 0.2.
        EXPECT_EQ(close(items(test.items)), test.value);
    }
}

TEST(InfixOperatorReducerTests, ALaterPercentageTakesTheEarlierOneIntoItsSource)
{
    // As the equation reduces after every item it adds.
    auto list = reduce(items("100 + 20 %"));
    for (const auto& item : items("+ 10 %"))
        list.push_back(item);
    auto reduced = reduce(list);
    // The second source is 100 + 20 = 120, so its 10 % is 12 and the sum is 132.
    EXPECT_EQ(render(reduced), "100 + 20 A(20) + 10 A(12)");
    EXPECT_EQ(valueText(InfixSolver::create()->solve(reduced, nullptr)->output()), "132");
}

TEST(InfixOperatorReducerTests, ANotANumberSourceMakesTheWholeSolveNotANumber)
{
    auto list = items("+ 10 %");
    list.insert(list.begin(), QVCalculatorOperatorNumberInput::create(DecimalNumber::notANumber()));
    auto reduced = reduce(list);
    auto additive = std::dynamic_pointer_cast<AdditivePercentageOperator>(reduced.back());
    ASSERT_TRUE(additive);
    // A source that is not a number still counts as a source, so the percentage is converted and
    // does not stay plain.
    EXPECT_TRUE(additive->value().isNaN());
    EXPECT_EQ(close(list), "NaN");
}

TEST(InfixOperatorReducerTests, OwnsItsSolver)
{
    auto reducer = InfixOperatorReducer::create();
    auto solver = reducer->infixSolver();
    reducer->reduce(items("1 + 2 %"), nullptr);
    EXPECT_TRUE(solver);
    EXPECT_EQ(reducer->infixSolver(), solver);
}

} // namespace
