/*
 * Checks how Demand, a count of values that may also be unlimited, adds, subtracts and compares.
 * The first test walks a table of computed and expected results; the second compares demands with
 * each other, with plain sizes and through max().
 */
#include "Platform/Combine/Demand.h"

#include <gtest/gtest.h>
#include <limits>

using Combine::Subscribers::Demand;

TEST(Demand, ArithmeticSaturatesAndNeverGoesNegative)
{
    // One below the largest size_t, so adding 5 would wrap a plain size_t round to 3; the table
    // expects unlimited instead.
    constexpr auto huge = std::numeric_limits<std::size_t>::max() - 1;
    struct Case {
        const char* name;
        Demand result;
        Demand expected;
    } cases[] = {
        { "count plus count", Demand::max(2) + Demand::max(3), Demand::max(5) },
        { "count plus unlimited", Demand::max(2) + Demand::unlimited(), Demand::unlimited() },
        { "overflow becomes unlimited", Demand::max(huge) + 5, Demand::unlimited() },
        { "count minus smaller count", Demand::max(5) - 2, Demand::max(3) },
        { "count minus larger count", Demand::max(2) - 5, Demand::none() },
        { "count minus unlimited", Demand::max(2) - Demand::unlimited(), Demand::none() },
        { "unlimited minus count", Demand::unlimited() - 7, Demand::unlimited() },
        { "unlimited minus unlimited", Demand::unlimited() - Demand::unlimited(), Demand::unlimited() },
        { "none is max(0)", Demand::none(), Demand::max(0) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, c.expected);
    }
}

TEST(Demand, OrdersUnlimitedAboveEveryCount)
{
    // Unlimited has to stay distinct from a count holding the largest size_t.
    EXPECT_GT(Demand::unlimited(), Demand::max(std::numeric_limits<std::size_t>::max()));
    EXPECT_GT(Demand::unlimited(), std::size_t(1000));
    EXPECT_LT(Demand::max(1), Demand::max(2));
    EXPECT_EQ(Demand::max(3), std::size_t(3));
    EXPECT_EQ(Demand::max(3).max(), std::optional<std::size_t>(3));
    EXPECT_EQ(Demand::unlimited().max(), std::nullopt);
}
