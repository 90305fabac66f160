/*
 * Checks approximation, which turns a number into a fraction within a given precision, by
 * comparing its terms as text with expected ones. One table passes decimals and another doubles,
 * since the two forms have different ranges. A separate case runs an expansion until the step cap
 * ends it.
 */
#include "FractionAbacor/Engine/DecimalToFraction/DecimalToFractionHelper.h"
#include "FractionTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace FractionTesting;
using Abacor::DecimalToFractionHelper;

TEST(DecimalToFractionHelperTest, DecimalApproximations)
{
    // The expansion stops at the first convergent that is close enough. For 3.14159, 355/113 is
    // off by about 0.0000029, more than 0.000001, so the next one, 9208/2931, off by about
    // 0.0000001, is the result.
    struct Case {
        const char* number;
        const char* precision;
        const char* fraction;
    } cases[] = {
        { "0.5", "0.000001", "1/2" },
        { "0.333333", "0.000001", "1/3" },
        { "2.75", "0.000001", "11/4" },
        { "3", "0.000001", "3/1" },
        { "-2.5", "0.000001", "-5/2" },
        { "-0.75", "0.000001", "-3/4" },
        { "0", "0.000001", "0/1" },
        { "0.125", "0", "1/8" },
        { "3.14159", "0.000001", "9208/2931" },
        { "0.3", "-1", "NaN/NaN" },
        { "1e-128", "0.000001", "0/1" },
        { "NaN", "0.000001", "NaN/NaN" },
        { "0.5", "NaN", "NaN/NaN" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " at " + c.precision);
        EXPECT_EQ(parts(DecimalToFractionHelper::approximation(dec(c.number), dec(c.precision))), c.fraction);
    }
    // The smallest decimal: one partial quotient at the top of the range.
    EXPECT_EQ(parts(DecimalToFractionHelper::approximation(dec("1e-128"), dec("0"))),
        "1/1" + std::string(128, '0'));
}

TEST(DecimalToFractionHelperTest, AtTheStepCapTheLastConvergentIsTheResult)
{
    // Rounded reciprocals keep this expansion from ending at precision 0.
    auto fraction = DecimalToFractionHelper::approximation(dec("0.1234567890123456789"), dec("0"));
    // Both terms are rounded to 38 significant digits, yet their quotient is still about
    // 0.123456789.
    EXPECT_EQ(fraction.numerator(), dec("1.0093509247100597730051532319575835274E+113"));
    EXPECT_EQ(fraction.denominator(), dec("8.1757425637331672423801720932751576009E+113"));
}

TEST(DecimalToFractionHelperTest, FloatingPointApproximations)
{
    // At precision 0.000001 the whole part 0 is already close enough to 1e-300. At precision 0 the
    // next term would be about 1e300, so the result is NaN/NaN.
    struct Case {
        double number;
        double precision;
        const char* fraction;
    } cases[] = {
        { 0.5, 0.000001, "1/2" },
        { 0.333333, 0.000001, "1/3" },
        { 2.75, 0.000001, "11/4" },
        { 3, 0.000001, "3/1" },
        { -2.5, 0.000001, "-5/2" },
        { 0.125, 0, "1/8" },
        { std::nan(""), 0.000001, "NaN/NaN" },
        { std::numeric_limits<double>::infinity(), 0.000001, "NaN/NaN" },
        { 0.5, std::nan(""), "NaN/NaN" },
        // Beyond 64-bit terms.
        { 1e300, 0.000001, "NaN/NaN" },
        { 1e-300, 0.000001, "0/1" },
        { 1e-300, 0, "NaN/NaN" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " at " + std::to_string(c.precision));
        EXPECT_EQ(parts(DecimalToFractionHelper::approximation(c.number, c.precision)), c.fraction);
    }
}

} // namespace
