/*
 * Builds Number values from different C++ types and checks how they read as text, integer and
 * truth value. Equality goes by numeric value, whatever type the number was built from.
 */
#include "Platform/Foundation/Runtime/Number.h"

#include <cmath>
#include <gtest/gtest.h>

using Foundation::Number;

TEST(Number, ReadsAsEachKind)
{
    EXPECT_EQ(Number(3.5).stringValue(), "3.5");
    EXPECT_EQ(Number(0.1).stringValue(), "0.1");
    EXPECT_EQ(Number(std::int64_t(-42)).stringValue(), "-42");
    EXPECT_EQ(Number(true).stringValue(), "1");
    EXPECT_EQ(Number(3.9).int64Value(), 3);
    // Conversion drops the fraction toward zero; rounding down would give -4 here.
    EXPECT_EQ(Number(-3.9).int64Value(), -3);
    EXPECT_EQ(Number(std::nan("")).int64Value(), 0);
    EXPECT_EQ(Number(1e300).int64Value(), INT64_MAX);
    EXPECT_FALSE(Number(0).boolValue());
    EXPECT_TRUE(Number(0.5).boolValue());
    EXPECT_TRUE(Number(true).isBoolean());
    EXPECT_FALSE(Number(1).isBoolean());
}

TEST(Number, ComparesByValue)
{
    EXPECT_EQ(Number(1), Number(1.0));
    EXPECT_EQ(Number(1), Number(true));
    EXPECT_EQ(Number(std::uint64_t(5)), Number(std::int64_t(5)));
    // Both have the same 64 bits set, so comparing raw bits would wrongly call them equal.
    EXPECT_NE(Number(std::int64_t(-1)), Number(UINT64_MAX));
    EXPECT_NE(Number(1), Number(1.5));
}
