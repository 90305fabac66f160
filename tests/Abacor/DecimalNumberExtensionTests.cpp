#include "Abacor/Decimal/DecimalNumberExtension.h"

#include <gtest/gtest.h>

namespace {

using Foundation::DecimalNumber;

DecimalNumber d(const char* text)
{
    return DecimalNumber(text);
}

TEST(DecimalNumberExtensionTest, RemainderOfTruncatedDivisionFollowsTheDividend)
{
    struct Case {
        const char* dividend;
        const char* divisor;
        const char* expected;
    } cases[] = {
        { "7", "2", "1" },
        { "-7", "2", "-1" },
        { "7", "-2", "1" },
        { "-7", "-2", "-1" },
        { "7.5", "2", "1.5" },
        { "0", "5", "0" },
        { "1.5", "3", "1.5" },
        { "-0.25", "0.1", "-0.05" },
        { "7", "0", "NaN" },
        { "NaN", "2", "NaN" },
        { "7", "NaN", "NaN" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dividend << " % " << c.divisor);
        EXPECT_EQ((Abacor::operator%(d(c.dividend), d(c.divisor))).description(), c.expected);
    }
}

TEST(DecimalNumberExtensionTest, SignChangesLeaveTheOtherSideAlone)
{
    struct Case {
        DecimalNumber number;
        DecimalNumber negative;
        DecimalNumber absolute;
    } cases[] = {
        { d("3"), d("-3"), d("3") },
        { d("-3"), d("-3"), d("3") },
        { d("0"), d("0"), d("0") },
        { DecimalNumber::maximum(), DecimalNumber::minimum(), DecimalNumber::maximum() },
        { DecimalNumber::minimum(), DecimalNumber::minimum(), DecimalNumber::maximum() },
        { DecimalNumber::notANumber(), DecimalNumber::notANumber(), DecimalNumber::notANumber() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.description());
        EXPECT_EQ(Abacor::negativeValue(c.number), c.negative);
        EXPECT_EQ(Abacor::absoluteValue(c.number), c.absolute);
    }
}

TEST(DecimalNumberExtensionTest, SignTestsAndOrderingFollowCompare)
{
    using Abacor::isNegative, Abacor::isPositive, Abacor::isNotANumber;
    EXPECT_FALSE(isNegative(d("0")));
    EXPECT_FALSE(isPositive(d("0")));
    EXPECT_TRUE(isNegative(d("-0.001")));
    EXPECT_TRUE(isPositive(d("1e-128")));
    // Not-a-number orders first, so it compares below zero.
    EXPECT_TRUE(isNegative(DecimalNumber::notANumber()));
    EXPECT_FALSE(isPositive(DecimalNumber::notANumber()));
    EXPECT_TRUE(isNotANumber(DecimalNumber::notANumber()));
    EXPECT_FALSE(isNotANumber(d("0")));

    using namespace Abacor;
    EXPECT_TRUE(d("1") < d("2"));
    EXPECT_FALSE(d("2") < d("2"));
    EXPECT_TRUE(d("2") <= d("2.0"));
    EXPECT_TRUE(d("2") >= d("2.0"));
    EXPECT_TRUE(d("-1") > DecimalNumber::notANumber());
    EXPECT_TRUE(DecimalNumber::notANumber() < DecimalNumber::minimum());
    EXPECT_FALSE(DecimalNumber::notANumber() < DecimalNumber::notANumber());
    EXPECT_TRUE(DecimalNumber::notANumber() <= DecimalNumber::notANumber());
}

} // namespace
