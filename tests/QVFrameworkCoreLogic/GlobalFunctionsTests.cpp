/*
 * Checks three small function templates: `clip` keeps a value within two bounds, `positiveModulo`
 * gives a remainder moved up by the divisor when negative, and `with` applies a change to a copy.
 * The first two run through tables of cases, with a trace that names the inputs of a failing row.
 * Further checks cover the limits of the integer types, where plain arithmetic would overflow.
 */
#include "QVFrameworkCoreLogic/Dispatch/GlobalFunctions.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

using QVFrameworkCoreLogic::clip;
using QVFrameworkCoreLogic::positiveModulo;
using QVFrameworkCoreLogic::with;

TEST(Clip, KeepsTheInputBetweenTheBoundsAndTheUpperBoundWinsWhenTheyCross)
{
    struct Case {
        int min, input, max, expected;
    };
    // The last two rows have a lower bound of 5 above an upper bound of 3. Input 4 is first raised
    // to 5 and then cut to 3, so the upper bound wins.
    const Case cases[] = {
        { 0, 15, 10, 10 },
        { 0, -3, 10, 0 },
        { 0, 7, 10, 7 },
        { 0, 0, 10, 0 },
        { 0, 10, 10, 10 },
        { 5, 4, 3, 3 },
        { 5, 9, 3, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " " << c.input << " " << c.max);
        EXPECT_EQ(clip(c.min, c.input, c.max), c.expected);
    }
    EXPECT_EQ(clip(0.0, 0.25, 1.0), 0.25);
    // Strings work as well, compared by their order: "a" lies below "b" and is raised to it.
    EXPECT_EQ(clip(std::string("b"), std::string("a"), std::string("d")), "b");
}

TEST(PositiveModulo, GivesANonNegativeRemainderForPositiveDivisors)
{
    struct Case {
        long long value, divisor, expected;
    };
    // The steps are to take the remainder and then add the divisor if it is negative. For -4 and
    // 3, the remainder -1 plus 3 gives 2. For -1 and -5, the remainder -1 plus -5 gives -6, while
    // 7 and -5 leave 2, which needs no second step.
    const Case cases[] = {
        { -1, 5, 4 },
        { 7, 5, 2 },
        { -5, 5, 0 },
        { 0, 5, 0 },
        { -4, 3, 2 },
        { -6, 5, 4 },
        { 12, 1, 0 },
        // Negative divisors run the same two steps.
        { -1, -5, -6 },
        { 7, -5, 2 },
        { -10, -5, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " mod " << c.divisor);
        EXPECT_EQ(positiveModulo(c.value, c.divisor), c.expected);
        EXPECT_EQ(positiveModulo(static_cast<int>(c.value), static_cast<int>(c.divisor)),
            static_cast<int>(c.expected));
    }
}

TEST(PositiveModulo, HasAResultForEveryInputWithoutOverflow)
{
    constexpr auto min64 = std::numeric_limits<std::int64_t>::min();
    constexpr auto max64 = std::numeric_limits<std::int64_t>::max();
    constexpr auto min8 = std::numeric_limits<std::int8_t>::min();
    // `%` by zero is undefined in C++, so the function needs its own answer, which is 0.
    EXPECT_EQ(positiveModulo<std::int64_t>(17, 0), 0);
    // The quotient of the minimum and -1 does not fit the type, which makes a plain `%` undefined
    // here too.
    EXPECT_EQ(positiveModulo<std::int64_t>(min64, -1), 0);
    EXPECT_EQ(positiveModulo<std::int64_t>(-1, min64), min64); // -1 + min does not fit: saturates
    EXPECT_EQ(positiveModulo<std::int64_t>(-1, min64 / 2), min64 / 2 - 1);
    // The minimum is -max - 1, so the remainder is -1, and adding max gives max - 1.
    EXPECT_EQ(positiveModulo<std::int64_t>(min64, max64), max64 - 1);
    EXPECT_EQ(positiveModulo<std::int64_t>(min64, min64), 0);
    EXPECT_EQ(positiveModulo<std::int8_t>(min8, -1), 0);
    // -1 + -128 is -129, which must stop at -128; a plain conversion back to 8 bits would wrap it
    // to 127.
    EXPECT_EQ(positiveModulo<std::int8_t>(-1, min8), min8);
    EXPECT_EQ(positiveModulo<std::int8_t>(-1, 127), 126);
    EXPECT_EQ(positiveModulo<unsigned>(7, 5), 2u);
    EXPECT_EQ(positiveModulo<unsigned>(7, 0), 0u);
}

TEST(With, ReturnsAChangedCopyAndLeavesTheOriginal)
{
    std::map<std::string, int> original { { "a", 1 } };
    auto changed = with(original, [](auto& copy) { copy["b"] = 2; });
    EXPECT_EQ(changed.size(), 2u);
    EXPECT_EQ(original.size(), 1u);
}

TEST(With, PassesTheErrorOfTheUpdateAndDiscardsTheCopy)
{
    std::string original = "value";
    EXPECT_THROW(with(original,
                     [](std::string& copy) {
                         // Changes the copy before throwing, so the check below would notice if
                         // the update worked on the original.
                         copy.clear();
                         throw std::runtime_error("refused");
                     }),
        std::runtime_error);
    EXPECT_EQ(original, "value");
}
