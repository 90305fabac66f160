#include "Abacor/Solver/InfixToPostfixConverter.h"
#include "tests/Abacor/SolverTestSupport.h"

#include <gtest/gtest.h>

using namespace Abacor;
using namespace AbacorTesting;

namespace {

TEST(InfixToPostfixConverterTests, OrdersByPrecedence)
{
    const struct {
        const char* infix;
        const char* postfix;
    } cases[] = {
        { "2 + 3 x 4", "2 3 4 x +" },
        { "2 x 3 + 4", "2 3 x 4 +" },
        // Equal levels group from the left.
        { "8 - 3 - 2", "8 3 - 2 -" },
        { "2 ^ 3 ^ 2", "2 3 ^ 2 ^" },
        { "2 x 3 ^ 2", "2 3 2 ^ x" },
        { "( 2 + 3 ) x 4", "2 3 + 4 x" },
        { "2 x ( 3 + 4 )", "2 3 4 + x" },
        { "2 x ( 3 + 4", "2 3 4 + x" },
        { "2 + 3 sqrt", "2 3 sqrt +" },
        { "3 x2 + 1", "3 x2 1 +" },
        // Two unary operators in a row: the earlier one leaves the stack first.
        { "3 x2 x!", "3 x2 x!" },
        { "3 x! x2", "3 x! x2" },
        { "2 + 3 x2 x! sqrt", "2 3 x2 x! sqrt +" },
        // A closing parenthesis on an empty stack waits there and is dropped at the end.
        { ") 5", "5" },
        { "( ( ) )", "" },
    };
    auto converter = InfixToPostfixConverter::create();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.infix);
        EXPECT_EQ(render(converter->convert(items(test.infix))), test.postfix);
    }
}

TEST(InfixToPostfixConverterTests, KeepsTheItemObjects)
{
    auto list = items("1 + 2 x 3");
    auto postfix = InfixToPostfixConverter::create()->convert(list);
    ASSERT_EQ(postfix.size(), 5u);
    EXPECT_EQ(postfix[0], list[0]);
    EXPECT_EQ(postfix[3], list[3]);
    EXPECT_EQ(postfix[4], list[1]);
}

} // namespace
