#include "Abacor/Solver/InfixIntermediatesFinder.h"
#include "tests/Abacor/SolverTestSupport.h"

#include <gtest/gtest.h>

using namespace Abacor;
using namespace AbacorTesting;

namespace {

TEST(InfixIntermediatesFinderTests, FindsTheRunningTailAndTheRepeatableOperator)
{
    const struct {
        const char* items;
        const char* intermediates;
        const char* repeatable;
    } cases[] = {
        { "", "", "none" },
        { "2 + 3", "3", "none" },
        // Open: the trailing operator is not taken.
        { "2 + 3 x", "3", "x" },
        { "2 x 3 +", "2 x 3", "+" },
        { "( 2 + 3 ) x", "( 2 + 3 )", "x" },
        { "1 + ( 2 + 3 x", "3", "x" },
        { "1 x ( 2 + 3 ) x 4 +", "1 x ( 2 + 3 ) x 4", "+" },
        // After an opening parenthesis: back to the previous unmatched one, or the start.
        { "2 x (", "2 x", "x" },
        { "1 + ( 2 x (", "2 x", "x" },
        // Closed: the trailing operator with its operand.
        { "2 + 3 x2", "3 x2", "x2" },
        { "2 + 3 x2 sqrt", "3 x2 sqrt", "sqrt" },
        { "2 x ( 1 + 3 )", "( 1 + 3 )", "+" },
        { "2 x ( 1 + ( 3 ) )", "( 1 + ( 3 ) )", "+" },
        { "( 2 + 3 ) x2", "( 2 + 3 ) x2", "x2" },
        // A closing parenthesis without its opening one takes the rest.
        { "5 x 2 )", "5 x 2 )", "x" },
    };
    auto finder = InfixIntermediatesFinder::create();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.items);
        auto result = finder->find(items(test.items));
        EXPECT_EQ(render(result->intermediates()), test.intermediates);
        EXPECT_EQ(result->repeatableOperator() ? render({ result->repeatableOperator() }) : "none",
            test.repeatable);
    }
}

TEST(InfixIntermediatesFinderTests, KeepsTheItemObjects)
{
    auto list = items("1 + 2 x2");
    auto result = InfixIntermediatesFinder::create()->find(list);
    ASSERT_EQ(result->intermediates().size(), 2u);
    EXPECT_EQ(result->intermediates()[0], list[2]);
    EXPECT_EQ(result->intermediates()[1], list[3]);
    EXPECT_EQ(result->repeatableOperator(), list[3]);
}

} // namespace
