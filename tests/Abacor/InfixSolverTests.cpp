/*
 * Checks the way from a list of infix items to its value. A closing solve works on the whole list,
 * while an intermediate solve gives the value of the running tail; both results also carry that
 * tail and the repeatable operator. Further tests check which objects are reused, that the input
 * list stays as it was, and that the angle mode in the state reaches the operators.
 */
#include "Abacor/Solver/InfixSolver.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "tests/Abacor/SolverTestSupport.h"

#include <gtest/gtest.h>

using namespace Abacor;
using namespace AbacorTesting;

namespace {

// An expected value of "none" means that the solve gives no output at all, which differs from
// "NaN".
struct Case {
    const char* items;
    const char* value;
};

TEST(InfixSolverTests, ClosingSolves)
{
    // A binary operator with a single operand uses it twice: 5 x gives 25, and 2 + 3 + gives 5 + 5
    // = 10. Powers group from the left, so 2 ^ 3 ^ 2 is 8 ^ 2 = 64. 1 / 3 is held with a finite
    // number of digits, so multiplying by 3 stays just below 1.
    const Case cases[] = {
        { "5 +", "10" },
        { "5 x", "25" },
        { "2 + 3 x 4", "14" },
        { "2 x 3 - 4 / 2", "4" },
        { "8 - 3 - 2", "3" },
        { "2 ^ 3 ^ 2", "64" },
        { "( 2 + 3 ) x 4", "20" },
        { "2 x ( 3 + 4 )", "14" },
        { "2 x ( 3 + 4", "14" },
        { "2 + 3 x2", "11" },
        { "3 x2 x!", "362880" },
        { "9 sqrt + 1", "4" },
        { "1.1 EE 2", "110" },
        { "4 root 2 + 1", "3" },
        { "200 x 5 %", "10" },
        { "1 / 3 x 3", "0.99999999999999999999999999999999999999" },
        { "1 / 0", "NaN" },
        { "5 + 1 / 0", "NaN" },
        { "1 / 0 + 5", "NaN" },
        { "2 + 3 +", "10" },
        { "", "none" },
        { "( )", "none" },
        { "sqrt", "none" },
    };
    // One solver serves the whole table, so anything it carried over from one row would show in
    // the next.
    auto solver = InfixSolver::create();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.items);
        EXPECT_EQ(valueText(solver->solve(items(test.items), nullptr)->output()), test.value);
    }
}

struct IntermediateCase {
    const char* items;
    const char* intermediates;
    const char* value;
    const char* repeatable;
};

TEST(InfixSolverTests, IntermediateSolvesShowTheRunningValue)
{
    // A tail can exist without a value: 2 x ( leaves the tail 2 x and no output.
    const IntermediateCase cases[] = {
        { "5 +", "5", "5", "+" },
        { "2 + 3 x", "3", "3", "x" },
        { "2 x 3 +", "2 x 3", "6", "+" },
        { "2 + 3 x2", "3 x2", "9", "x2" },
        { "( 2 + 3 ) x", "( 2 + 3 )", "5", "x" },
        { "2 x ( 1 + 3 )", "( 1 + 3 )", "4", "+" },
        { "2 x (", "2 x", "none", "x" },
        { "1 + ( 2 x (", "2 x", "none", "x" },
        { "7", "7", "7", "none" },
        { "", "", "none", "none" },
    };
    auto solver = InfixSolver::create();
    for (const IntermediateCase& test : cases) {
        SCOPED_TRACE(test.items);
        auto result = solver->solveIntermediate(items(test.items), nullptr);
        EXPECT_EQ(render(result->intermediates()), test.intermediates);
        EXPECT_EQ(valueText(result->output()), test.value);
        EXPECT_EQ(result->repeatableOperator() ? render({ result->repeatableOperator() }) : "none",
            test.repeatable);
    }
}

TEST(InfixSolverTests, TheClosingSolveConvertsTheWholeList)
{
    auto solver = InfixSolver::create();
    auto result = solver->solve(items("2 + 3 x"), nullptr);
    // The reported tail is still 3, although the value below comes from the entire list.
    EXPECT_EQ(render(result->intermediates()), "3");
    EXPECT_EQ(render(result->postfixOperators()), "2 3 x +");
    // 2 x 3, then + finds only that 6 and takes a copy of it as its left operand.
    EXPECT_EQ(valueText(result->output()), "12");
    EXPECT_EQ(render({ result->repeatableOperator() }), "x");
}

TEST(InfixSolverTests, ASingleOperandIsItsOwnValue)
{
    auto list = items("42");
    auto solver = InfixSolver::create();
    EXPECT_EQ(solver->solve(list, nullptr)->output(), list[0]);
    EXPECT_EQ(solver->solveIntermediate(list, nullptr)->output(), list[0]);
}

TEST(InfixSolverTests, EveryCallGivesANewResultAndLeavesTheItemsAlone)
{
    auto list = items("2 + 3");
    auto copy = list;
    auto solver = InfixSolver::create();
    auto first = solver->solve(list, nullptr);
    auto second = solver->solve(list, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first->output(), second->output());
    // This compares the pointers, and the rendered text on the next line shows that the items'
    // content is unchanged too.
    EXPECT_EQ(list, copy);
    EXPECT_EQ(render(list), "2 + 3");
}

TEST(InfixSolverTests, TheAngleModeReachesTheOperators)
{
    auto degrees = QVAbacorState::create();
    degrees->setDegModeEnabled(true);
    auto solver = InfixSolver::create();
    // The sine of 90 degrees is 1, so the sum is 2; with a null state the same keys must give
    // something else.
    EXPECT_EQ(valueText(solver->solve(items("90 sin + 1"), degrees.get())->output()), "2");
    EXPECT_NE(valueText(solver->solve(items("90 sin + 1"), nullptr)->output()), "2");
}

TEST(InfixSolverTests, OwnsItsPartsForLife)
{
    auto solver = InfixSolver::create();
    auto converter = solver->postfixConverter();
    solver->solve(items("1 + 2"), nullptr);
    EXPECT_TRUE(converter && solver->postfixSolver() && solver->intermediatesFinder());
    EXPECT_EQ(solver->postfixConverter(), converter);
}

} // namespace
