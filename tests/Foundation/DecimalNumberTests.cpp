/*
 * Checks the decimal type against values worked out by hand: reading and writing text, integer and
 * double conversion, arithmetic, rounding, ordering and the errors raised. Most tests walk a table
 * of cases, build operands from text through a short helper and compare either the description or
 * the decimal itself. The error tests run an operation under a handler that raises and catch the
 * exception's name, or under a silent one and look for not-a-number. Together the cases fix the
 * limits: 38 digits and exponents from -128 to 127.
 */
#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "Platform/Foundation/Runtime/Exception.h"
#include "Platform/Foundation/Text/Locale.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace {

using Foundation::DecimalNumber;
using Foundation::DecimalNumberHandler;
using Foundation::RoundingMode;
using Ordering = DecimalNumber::ComparisonResult;

// Text without a readable number gives not-a-number instead of an error, so a mistyped literal
// shows up as a failed comparison and not as an exception.
DecimalNumber d(const char* text)
{
    return DecimalNumber(text);
}

// A handler with its four switches off: errors come back as a rounded value or not-a-number, so
// the result itself can be examined.
constexpr DecimalNumberHandler quiet(
    RoundingMode mode = RoundingMode::plain, short scale = Foundation::DecimalNoScale)
{
    return DecimalNumberHandler(mode, scale, false, false, false, false);
}

// The name of the exception `operation` raises, or nothing.
template<typename Operation> std::optional<std::string> raisedName(Operation operation)
{
    // Catches the library's own exception type only; anything else passes through and fails the
    // test under its own message.
    try {
        operation();
    } catch (const Foundation::Exception& exception) {
        return exception.name();
    }
    return std::nullopt;
}

// Reading stops at the first character that cannot continue the number and keeps what came before.
// "12e+" gives 12 because an exponent without digits does not count, and "1,5" gives 1 because the
// comma is not the separator here. A zero stays zero whatever its exponent, while 1e166 is beyond
// the largest value, just under 10^165.
TEST(DecimalNumberTest, ReadsTheLongestValidPrefix)
{
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        { "12abc", "12" },
        { "-0", "0" },
        { "1.50", "1.5" },
        { "1.0000000000000000E+03", "1000" },
        { "-3.25e-2", "-0.0325" },
        { "  42", "42" },
        { "+7", "7" },
        { ".5", "0.5" },
        { "5.", "5" },
        { "00012.3400", "12.34" },
        { "0.000", "0" },
        { "12e", "12" },
        { "12e+", "12" },
        { "1e5x", "100000" },
        { "1,5", "1" },
        { "0e99999999999999999999", "0" },
        // 39 digits round (plain) to 38.
        { "123456789012345678901234567890123456789", "123456789012345678901234567890123456790" },
        { "0.12345678901234567890123456789012345678449", "0.12345678901234567890123456789012345678" },
        { "0.12345678901234567890123456789012345678500", "0.12345678901234567890123456789012345679" },
        // No digits, or a value outside the range: not-a-number.
        { "", "NaN" },
        { "abc", "NaN" },
        { ".", "NaN" },
        { "-", "NaN" },
        { "e5", "NaN" },
        { "INF", "NaN" },
        { "-inf", "NaN" },
        { "NAN", "NaN" },
        { "nan", "NaN" },
        { "1e166", "NaN" },
        { "1e99999999999999999999", "NaN" },
        { "1e-129", "NaN" },
        { "1e-99999999999999999999", "NaN" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecimalNumber(c.text).description(), c.expected);
    }
    // Below 10^-128 digits are shed with rounding; a half rounds up to the smallest value.
    EXPECT_EQ(d("5e-129"), d("1e-128"));
    // The last place is 10^-128, so two digits go: 1234567.89 units round to 1234568.
    EXPECT_EQ(d("123456789e-130"), d("1234568e-128"));
}

TEST(DecimalNumberTest, ReadsAndWritesWithALocalesSeparator)
{
    Foundation::Locale german("de_DE");
    // The locale's separator replaces the full stop instead of joining it, which is why the next
    // line reads "1.5" as 1.
    EXPECT_EQ(DecimalNumber("1,5", german), d("1.5"));
    EXPECT_EQ(DecimalNumber("1.5", german), d("1"));
    // Only the separator changes with the locale; the thousands are not grouped.
    EXPECT_EQ(d("-1234.5").description(german), "-1234,5");
    EXPECT_EQ(DecimalNumber("2.75", Foundation::Locale("en_US")), d("2.75"));
    // parse() takes the separator as text. This one is two bytes long in UTF-8, so comparing a
    // single char would not find it.
    EXPECT_EQ(DecimalNumber::parse("3\u066b25", "\u066b"), d("3.25"));
}

TEST(DecimalNumberTest, DescriptionIsPlainAndResultsAreCompact)
{
    EXPECT_EQ(d("-0.5").description(), "-0.5");
    EXPECT_EQ(DecimalNumber::notANumber().description(), "NaN");
    EXPECT_EQ(DecimalNumber::maximum().description(), std::string(38, '9') + std::string(127, '0'));
    // minimum() is the most negative value, the mirror of maximum(), and not the smallest positive
    // one, which is 1e-128 on the next line.
    EXPECT_EQ(DecimalNumber::minimum().description(), "-" + std::string(38, '9') + std::string(127, '0'));
    EXPECT_EQ(d("1e-128").description(), "0." + std::string(127, '0') + "1");

    struct Case {
        const char* text;
        int mantissa;
        int exponent;
    } cases[]
        = { { "100", 1, 2 }, { "2.50", 25, -1 }, { "0", 0, 0 }, { "-0.0", 0, 0 }, { "1e128", 10, 127 } };
    // Trailing zeros move from the mantissa to the exponent, so 2.50 is held as 25 and -1. The
    // exponent stops at 127, which leaves 1e128 as 10 and 127.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DecimalNumber value(c.text);
        EXPECT_EQ(value.mantissa(), static_cast<Foundation::UInt128>(c.mantissa));
        EXPECT_EQ(value.exponent(), c.exponent);
    }
    // Zero has no negative form, so the sign in the text is dropped.
    EXPECT_FALSE(d("-0").isSignMinus());
}

TEST(DecimalNumberTest, MantissaDigitsAreTheMantissasDecimalDigits)
{
    struct Case {
        DecimalNumber value;
        std::string digits;
    } cases[] = {
        { d("0"), "" },
        { DecimalNumber::notANumber(), "" },
        { d("-7"), "7" },
        { d("2.50"), "25" },
        { d("18446744073709551615"), "18446744073709551615" }, // 2^64 - 1: one 64-bit piece
        { d("18446744073709551616"), "18446744073709551616" },
        { d("10000000000000000000"), "1" }, // compact: the zeros are in the exponent
        { d("10000000000000000001"), "10000000000000000001" },
        { d("1234567890123456789012345678901234567.8"), "12345678901234567890123456789012345678" },
        { DecimalNumber::maximum(), std::string(38, '9') },
        { d("100000000000000000000000000000000000007e-5"), "10000000000000000000000000000000000001" },
    };
    // Zero and not-a-number have no digits and give a count of 0. In the last row a 39-digit text
    // loses its final 7, which rounds the digit before it up from 0 to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.description());
        char digits[DecimalNumber::maximumDigits];
        int count = c.value.mantissaDigits(digits);
        // The string is built from the returned count, so the test does not rely on a terminator
        // after the digits.
        EXPECT_EQ(std::string(digits, static_cast<std::size_t>(count)), c.digits);
    }
}

TEST(DecimalNumberTest, IntegersAndPartsMakeExactValues)
{
    // The magnitude of this value, 2^63, does not fit in a long long, so a conversion that simply
    // negated it would overflow.
    EXPECT_EQ(DecimalNumber(std::numeric_limits<long long>::min()).description(), "-9223372036854775808");
    EXPECT_EQ(
        DecimalNumber(std::numeric_limits<unsigned long long>::max()).description(), "18446744073709551615");
    EXPECT_EQ(DecimalNumber(-1000), d("-1e3"));
    EXPECT_EQ(DecimalNumber(0).description(), "0");
    // The parts are mantissa, exponent and whether the value is negative: 25 x 10^-1 with a minus
    // sign.
    EXPECT_EQ(DecimalNumber(25, -1, true), d("-2.5"));
    // A zero mantissa drops both the exponent and the sign.
    EXPECT_EQ(DecimalNumber(0, 5, true), DecimalNumber::zero());
    // Parts out of range give not-a-number and raise nothing. 1 x 10^130 two lines below still
    // fits, because it can be held as 1000 x 10^127.
    EXPECT_TRUE(DecimalNumber(1, 200, false).isNaN());
    EXPECT_TRUE(DecimalNumber(1, -200, false).isNaN());
    EXPECT_EQ(DecimalNumber(1, 130, false), d("1e130"));

    // Conversion to an integer cuts the fraction towards zero, so -123.9 gives -123 and not -124.
    EXPECT_EQ(d("-123.9").longLongValue(), -123);
    EXPECT_EQ(d("123.9").intValue(), 123);
    // Values beyond the integer's range stop at its nearest limit instead of wrapping round.
    EXPECT_EQ(d("1e30").longLongValue(), std::numeric_limits<long long>::max());
    EXPECT_EQ(d("-1e30").intValue(), std::numeric_limits<int>::min());
    EXPECT_EQ(d("0.5").longLongValue(), 0);
    EXPECT_EQ(DecimalNumber::notANumber().longLongValue(), 0);
}

TEST(DecimalNumberTest, DivisionIsRoundedNotTruncated)
{
    EXPECT_EQ(DecimalNumber(1).dividing(DecimalNumber(3)).description(), "0." + std::string(38, '3'));
    EXPECT_EQ(DecimalNumber(2).dividing(DecimalNumber(3)).description(), "0." + std::string(37, '6') + "7");
    // 1/24 is rounded up in its 38th digit, by a third of 10^-39. Multiplied by 24 the excess is 8
    // x 10^-39, too small for 38 digits, so the product is 1 again. A truncated quotient would end
    // just below 1.
    EXPECT_EQ(DecimalNumber(1).dividing(DecimalNumber(24)).multiplying(DecimalNumber(24)), DecimalNumber(1));
    EXPECT_EQ(DecimalNumber(7).dividing(DecimalNumber(2)), d("3.5"));
    EXPECT_EQ(d("-1").dividing(DecimalNumber(8)), d("-0.125"));
    EXPECT_EQ(d("0.1").adding(d("0.2")), d("0.3"));
}

TEST(DecimalNumberTest, DefaultBehaviourRaisesOnOverflowUnderflowAndDivisionByZero)
{
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers. Taking the
        // handler as an argument lets the loop run the same operation once with the default
        // behaviour and once with the silent one.
        DecimalNumber (*operation)(const DecimalNumberHandler&);
        const char* raised;
    } cases[] = {
        { "max x 10", [](auto& h) { return DecimalNumber::maximum().multiplying(DecimalNumber(10), h); },
            "NSDecimalNumberOverflowException" },
        { "max + max", [](auto& h) { return DecimalNumber::maximum().adding(DecimalNumber::maximum(), h); },
            "NSDecimalNumberOverflowException" },
        { "1e-100 x 1e-100", [](auto& h) { return d("1e-100").multiplying(d("1e-100"), h); },
            "NSDecimalNumberUnderflowException" },
        { "1e-128 / 10", [](auto& h) { return d("1e-128").dividing(DecimalNumber(10), h); },
            "NSDecimalNumberUnderflowException" },
        { "5 / 0", [](auto& h) { return DecimalNumber(5).dividing(DecimalNumber(0), h); },
            "NSDecimalNumberDivideByZeroException" },
        { "0 / 0", [](auto& h) { return DecimalNumber(0).dividing(DecimalNumber(0), h); },
            "NSDecimalNumberDivideByZeroException" },
        { "10^200", [](auto& h) { return DecimalNumber(10).raising(200, h); },
            "NSDecimalNumberOverflowException" },
        { "1 x 10^-129", [](auto& h) { return DecimalNumber(1).multiplyingByPowerOf10(-129, h); },
            "NSDecimalNumberUnderflowException" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(raisedName([&] { c.operation(DecimalNumberHandler::default_()); }), c.raised);
        // With that switch off, the result is not-a-number.
        EXPECT_TRUE(c.operation(quiet()).isNaN());
    }
}

TEST(DecimalNumberTest, UnderflowOnlyWhenEveryDigitIsLost)
{
    // Digits are shed, with rounding, down to 10^-128.
    EXPECT_EQ(d("1.5e-127").dividing(DecimalNumber(10)), d("2e-128"));
    // The shifted digit lands exactly on the last place, so nothing is lost and nothing is raised.
    EXPECT_EQ(d("1e-127").dividing(DecimalNumber(10)), d("1e-128"));
    EXPECT_EQ(d("1e-128").multiplying(d("0.5")), d("1e-128")); // half away from zero
    // 1234567 x 10^-129 is 123456.7 units of the last place, which rounds to 123457.
    EXPECT_EQ(d("1234567e-127").dividing(DecimalNumber(100)), d("123457e-128"));
    // Rounded to zero by the mode: every digit lost.
    EXPECT_EQ(raisedName([] {
        (void)d("1e-128").multiplying(d("0.5"),
            DecimalNumberHandler(RoundingMode::bankers, Foundation::DecimalNoScale, false, true, true, true));
    }),
        "NSDecimalNumberUnderflowException");
    // A scale may round to zero without underflowing.
    EXPECT_EQ(d("0.001").rounding(quiet(RoundingMode::plain, 2)), DecimalNumber(0));
    // An exponent above 127 is absorbed into the mantissa while it fits.
    EXPECT_EQ(d("1e127").multiplying(DecimalNumber(1000)).description(), "1" + std::string(130, '0'));
}

TEST(DecimalNumberTest, ExactnessSwitchDecidesAboutRoundedResults)
{
    DecimalNumberHandler exact(RoundingMode::plain, Foundation::DecimalNoScale, true, true, true, true);
    EXPECT_EQ(raisedName([&] { (void)DecimalNumber(1).dividing(DecimalNumber(3), exact); }),
        "NSDecimalNumberExactnessException");
    // Loss from a requested scale counts as well: one decimal place cannot hold 2.75.
    EXPECT_EQ(raisedName([&] {
        (void)d("2.75").rounding(DecimalNumberHandler(RoundingMode::plain, 1, true, true, true, true));
    }),
        "NSDecimalNumberExactnessException");
    // 0.25 is exact, so the same strict handler lets it through.
    EXPECT_EQ(DecimalNumber(1).dividing(DecimalNumber(4), exact), d("0.25"));
    // The default behaviour never raises on loss of precision.
    EXPECT_EQ(DecimalNumber(2).dividing(DecimalNumber(3)).description().size(), 40u);
}

TEST(DecimalNumberTest, NotANumberPassesThroughWithoutRaising)
{
    // With all switches on, any error reported along the way would throw and fail the test.
    DecimalNumberHandler loud(RoundingMode::plain, Foundation::DecimalNoScale, true, true, true, true);
    DecimalNumber nan = DecimalNumber::notANumber();
    EXPECT_TRUE(nan.adding(DecimalNumber(1), loud).isNaN());
    EXPECT_TRUE(DecimalNumber(1).subtracting(nan, loud).isNaN());
    EXPECT_TRUE(nan.multiplying(DecimalNumber(0), loud).isNaN());
    // The not-a-number operand is dealt with before the divisor, so even a zero divisor does not
    // raise here.
    EXPECT_TRUE(nan.dividing(DecimalNumber(0), loud).isNaN());
    EXPECT_TRUE(nan.raising(2, loud).isNaN());
    EXPECT_TRUE(nan.multiplyingByPowerOf10(3, loud).isNaN());
    EXPECT_TRUE(nan.rounding(loud).isNaN());
    EXPECT_TRUE(std::isnan(nan.doubleValue()));
}

// Down goes towards minus infinity and up towards plus infinity, so for a negative value down
// gives the larger magnitude. Scale -1 rounds to tens: -2.75 becomes -10 going down and 0 in the
// other modes.
TEST(DecimalNumberTest, RoundsMinusTwoPointSevenFiveInEveryModeAndScale)
{
    struct Case {
        RoundingMode mode;
        short scale;
        const char* expected;
    } cases[] = {
        { RoundingMode::plain, 2, "-2.75" },
        { RoundingMode::plain, 1, "-2.8" },
        { RoundingMode::plain, 0, "-3" },
        { RoundingMode::plain, -1, "0" },
        { RoundingMode::down, 2, "-2.75" },
        { RoundingMode::down, 1, "-2.8" },
        { RoundingMode::down, 0, "-3" },
        { RoundingMode::down, -1, "-10" },
        { RoundingMode::up, 2, "-2.75" },
        { RoundingMode::up, 1, "-2.7" },
        { RoundingMode::up, 0, "-2" },
        { RoundingMode::up, -1, "0" },
        { RoundingMode::bankers, 2, "-2.75" },
        { RoundingMode::bankers, 1, "-2.8" },
        { RoundingMode::bankers, 0, "-3" },
        { RoundingMode::bankers, -1, "0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " scale " << c.scale);
        DecimalNumber rounded = d("-2.75").rounding(quiet(c.mode, c.scale));
        EXPECT_EQ(rounded.description(), c.expected);
        // A negative value rounded to zero must lose its sign.
        EXPECT_FALSE(rounded.isZero() && rounded.isSignMinus());
        // The behaviour's scale applies to arithmetic results the same way.
        EXPECT_EQ(d("-2.5").subtracting(d("0.25"), quiet(c.mode, c.scale)).description(), c.expected);
    }
    // Halves go to the even digit in bankers' rounding.
    EXPECT_EQ(d("2.65").rounding(quiet(RoundingMode::bankers, 1)), d("2.6"));
    // 2.85 lies exactly halfway and goes to the even 8. On the next line the extra 1 puts the
    // value above the half, so it goes up to 2.9.
    EXPECT_EQ(d("2.85").rounding(quiet(RoundingMode::bankers, 1)), d("2.8"));
    EXPECT_EQ(d("2.851").rounding(quiet(RoundingMode::bankers, 1)), d("2.9"));
    // Scale -2 keeps hundreds: 12.345 of them round to 12.
    EXPECT_EQ(d("1234.5").rounding(quiet(RoundingMode::plain, -2)), d("1200"));
}

TEST(DecimalNumberTest, PowersAndPowersOfTen)
{
    EXPECT_EQ(DecimalNumber(2).raising(10), DecimalNumber(1024));
    EXPECT_EQ(d("1.1").raising(2), d("1.21"));
    // Zero to the power zero is defined as 1 and raises nothing.
    EXPECT_EQ(DecimalNumber(0).raising(0), DecimalNumber(1));
    EXPECT_EQ(DecimalNumber(-2).raising(3), DecimalNumber(-8));
    // The result has 31 digits, fewer than the 38 available, so it must be exact.
    EXPECT_EQ(DecimalNumber(2).raising(100).description(), "1267650600228229401496703205376");
    EXPECT_EQ(d("1.5").multiplyingByPowerOf10(2), DecimalNumber(150));
    EXPECT_EQ(d("1.5").multiplyingByPowerOf10(-3), d("0.0015"));
    // A shift by 300 would overflow for any other value, but zero has no digits to move and stays
    // zero.
    EXPECT_EQ(d("0").multiplyingByPowerOf10(300), DecimalNumber(0));
}

// Unlike a floating-point NaN, this one equals itself and sorts before all numbers, even
// minimum(). That gives the values a complete order.
TEST(DecimalNumberTest, NotANumberOrdersFirstAndEqualsItself)
{
    DecimalNumber nan = DecimalNumber::notANumber();
    EXPECT_EQ(nan.compare(nan), Ordering::orderedSame);
    EXPECT_TRUE(nan.isEqualToNumber(DecimalNumber::notANumber()));
    EXPECT_EQ(nan.compare(DecimalNumber::minimum()), Ordering::orderedAscending);
    EXPECT_EQ(DecimalNumber(0).compare(nan), Ordering::orderedDescending);
    EXPECT_NE(nan, DecimalNumber(0));

    struct Case {
        const char* left;
        const char* right;
        Ordering expected;
    } cases[] = {
        { "-1", "0", Ordering::orderedAscending },
        { "1.5", "1.50", Ordering::orderedSame },
        { "-2", "-10", Ordering::orderedDescending },
        { "0.001", "0.0009999", Ordering::orderedDescending },
        { "1e127", "9.9e126", Ordering::orderedDescending },
        { "-0", "0", Ordering::orderedSame },
    };
    // Equal values must compare the same however they are written. In the row with 0.0009999 the
    // smaller value has the larger mantissa, 9999 against 1, so the exponents have to be taken
    // into account.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " vs " << c.right);
        EXPECT_EQ(d(c.left).compare(d(c.right)), c.expected);
    }
}

TEST(DecimalNumberTest, ConvertsFromAndToDouble)
{
    struct Case {
        double value;
        const char* expected;
    } cases[] = {
        { 0.1, "0.1" },
        { -0.0, "0" },
        { 123.456, "123.456" },
        { 1e22, "10000000000000000000000" },
        { 48035071693841504.0, "48035071693841500" },
        { 1.234e-7, "0.0000001234" },
        { -2.5, "-2.5" },
        { std::numeric_limits<double>::quiet_NaN(), "NaN" },
        { std::numeric_limits<double>::infinity(), "NaN" },
        { -std::numeric_limits<double>::infinity(), "NaN" },
        { 1e300, "NaN" },
        { 1e-300, "NaN" },
    };
    // A double outside the decimal's range, an infinity or a NaN gives not-a-number without
    // raising. 48035071693841504 comes out as 48035071693841500, which keeps its first 15 digits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        DecimalNumber value(c.value);
        EXPECT_EQ(value.description(), c.expected);
        // The table's -0.0 must turn into a zero without a sign.
        EXPECT_FALSE(value.isSignMinus() && value.isZero());
    }
    EXPECT_EQ(d("0.1").doubleValue(), 0.1);
    EXPECT_EQ(d("-2.5").doubleValue(), -2.5);
    EXPECT_EQ(d("3.14159265358979323846264338327950288").doubleValue(), 3.141592653589793);
    EXPECT_EQ(d("1e-128").doubleValue(), 1e-128);
    // maximum() is 10^165 - 10^127. Doubles near that size lie much further apart than 10^127, so
    // the nearest one is 1e165.
    EXPECT_EQ(DecimalNumber::maximum().doubleValue(), 1e165);
    // Correctly rounded where the simple product of mantissa and power would not be.
    EXPECT_EQ(d("8.589973e9").doubleValue(), 8589973000.0);
    // The mantissa has more digits than a double can hold, so the conversion has to round it to
    // the nearest double.
    EXPECT_EQ(d("123456789012345678901234567890").doubleValue(), 1.2345678901234568e29);
}

} // namespace
