/*
 * Checks how NumberFormatter writes numbers as text and reads them back, across styles, locales,
 * rounding modes and digit limits. Most numbers go in as decimal text, so the expectations are
 * exact and do not depend on what a double can hold. The fixture sets en_US for each test, and
 * tests that need another locale switch it with ScopedLocale::set. The last test compares a
 * formatter reset and reused over many random configurations with a new one given the same
 * settings.
 */
#include "Platform/Foundation/Text/NumberFormatter.h"
#include "Platform/Testing/ScopedLocale.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using Foundation::Locale;
using Foundation::NumberFormatter;
using Style = NumberFormatter::Style;
using FormatterRoundingMode = NumberFormatter::RoundingMode;

namespace {

// The test framework builds a new fixture object for each TEST_F, so a test starts in en_US even
// if the one before it switched the current locale.
class NumberFormatterTests : public testing::Test {
protected:
    static NumberFormatter decimal()
    {
        NumberFormatter formatter;
        formatter.setNumberStyle(Style::decimal);
        return formatter;
    }

private:
    Testing::ScopedLocale m_locale { "en_US" };
};

std::string text(const NumberFormatter& formatter, std::string_view decimal)
{
    return formatter.string(decimal).value_or("<none>");
}

// Reading gives decimal text, not a double, so long numbers can be compared digit by digit.
std::string parsed(const NumberFormatter& formatter, std::string_view input)
{
    return formatter.number(input).value_or("<none>");
}

} // namespace

TEST_F(NumberFormatterTests, DecimalStyleGroupsByTheLocale)
{
    struct Case {
        const char* locale;
        const char* number;
        const char* expected;
    };
    // Grouping is not the same everywhere: en_IN takes three digits and then pairs, so 1234567
    // becomes 12,34,567. es_ES is expected to group from four digits on. sv_SE writes the minus
    // sign U+2212 instead of a hyphen and groups with a no-break space.
    const Case cases[] = {
        { "en_US", "1234567.891", "1,234,567.891" },
        { "en_US", "-1234.5", "-1,234.5" },
        { "en_US", "0.12345", "0.123" }, // three fraction digits by default
        { "de_DE", "1234567.891", "1.234.567,891" },
        { "fr_FR", "1234567.891", "1\u202F234\u202F567,891" },
        { "de_CH", "1234567.891", "1\u2019234\u2019567.891" },
        { "en_IN", "1234567.891", "12,34,567.891" },
        { "es_ES", "1234", "1.234" },
        { "sv_SE", "-1234.5", "\u22121\u00A0234,5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.number);
        Testing::ScopedLocale::set(c.locale);
        EXPECT_EQ(text(decimal(), c.number), c.expected);
    }
}

TEST_F(NumberFormatterTests, DecimalsAreFormattedExactlyFromTheirText)
{
    NumberFormatter formatter = decimal();
    formatter.setMaximumFractionDigits(2);
    // A tie in the text is a tie: half even gives 2.68 (a double 2.675 lies below the tie).
    EXPECT_EQ(text(formatter, "2.675"), "2.68");
    // Also a tie, but here the digit before it is an even 6, so half even keeps it: 2.66.
    EXPECT_EQ(text(formatter, "2.665"), "2.66");
    // Beyond a double's 17 digits.
    formatter.setUsesGroupingSeparator(false);
    // The number below has 20 integer and 18 fraction digits. With the default of three fraction
    // digits the tail would be rounded away.
    formatter.setMaximumFractionDigits(18);
    EXPECT_EQ(text(formatter, "12345678901234567890.123456789012345678"),
        "12345678901234567890.123456789012345678");
    // This is 2^53 + 1, the first whole number a double cannot hold; a detour through double would
    // end in 992.
    EXPECT_EQ(text(formatter, "9007199254740993"), "9007199254740993");
    EXPECT_EQ(text(formatter, "1E-9"), "0.000000001");
    EXPECT_EQ(text(formatter, "+5"), "5");
}

// The whole text has to be a number: a second point, an exponent without digits, trailing letters
// and a leading space each give no result. "1e2000" is well formed, but its exponent is too large.
TEST_F(NumberFormatterTests, TextsThatAreNoDecimalGiveNone)
{
    NumberFormatter formatter = decimal();
    for (const char* bad : { "", "abc", "1.2.3", "1e", "-", ".", "Infinity", "1e2000", "12abc", " 1" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(formatter.string(std::string_view(bad)));
    }
}

TEST_F(NumberFormatterTests, RoundingModes)
{
    struct Case {
        FormatterRoundingMode mode;
        const char* results[6]; // 2.5, -2.5, 3.5, 2.4, 2.6, -2.6
    };
    // The order here must match the columns of `results`, as both are indexed by the same i.
    const char* numbers[6] = { "2.5", "-2.5", "3.5", "2.4", "2.6", "-2.6" };
    // The half modes differ only on ties and treat both signs alike: halfUp takes -2.5 to -3, away
    // from zero. `ceiling` and `floor` follow the number line, so -2.6 becomes -2 and -3. `up` and
    // `down` go by magnitude, so 2.4 becomes 3 and -2.6 becomes -2.
    const Case cases[] = {
        { FormatterRoundingMode::halfEven, { "2", "-2", "4", "2", "3", "-3" } },
        { FormatterRoundingMode::halfUp, { "3", "-3", "4", "2", "3", "-3" } },
        { FormatterRoundingMode::halfDown, { "2", "-2", "3", "2", "3", "-3" } },
        { FormatterRoundingMode::ceiling, { "3", "-2", "4", "3", "3", "-2" } },
        { FormatterRoundingMode::floor, { "2", "-3", "3", "2", "2", "-3" } },
        { FormatterRoundingMode::up, { "3", "-3", "4", "3", "3", "-3" } },
        { FormatterRoundingMode::down, { "2", "-2", "3", "2", "2", "-2" } },
    };
    NumberFormatter formatter = decimal();
    formatter.setMaximumFractionDigits(0);
    // The default is checked before the loop sets a mode; afterwards it could no longer be seen.
    EXPECT_EQ(formatter.roundingMode(), FormatterRoundingMode::halfEven);
    for (const auto& c : cases) {
        formatter.setRoundingMode(c.mode);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " " + numbers[i]);
            EXPECT_EQ(text(formatter, numbers[i]), c.results[i]);
        }
    }
}

TEST_F(NumberFormatterTests, SignificantDigits)
{
    NumberFormatter formatter = decimal();
    EXPECT_FALSE(formatter.usesSignificantDigits());
    EXPECT_EQ(formatter.minimumSignificantDigits(), 1);
    EXPECT_EQ(formatter.maximumSignificantDigits(), 6);
    // Setting a count turns significant digits on; a count below 1 is 1.
    formatter.setMinimumSignificantDigits(0);
    // The 17 digits of 1234567.8912345678 are cut to 16: the final 8 rounds the 7 before it up,
    // which gives ...891234568. While significant digits are on, the decimal style's limit of
    // three fraction digits does not apply.
    formatter.setMaximumSignificantDigits(16);
    EXPECT_TRUE(formatter.usesSignificantDigits());
    EXPECT_EQ(formatter.minimumSignificantDigits(), 1);
    EXPECT_EQ(text(formatter, "1234567.8912345678"), "1,234,567.891234568");
    EXPECT_EQ(text(formatter, "9999999999999999"), "9,999,999,999,999,999");
    EXPECT_EQ(text(formatter, "0"), "0");
    // Leading zeros do not count as significant, and the trailing zero is dropped because the
    // minimum is 1.
    EXPECT_EQ(text(formatter, "0.0012340"), "0.001234");
    // A minimum pads with zeros: 5 has one significant digit and needs three more.
    formatter.setMinimumSignificantDigits(4);
    EXPECT_EQ(text(formatter, "5"), "5.000");
    // Off again: fraction digits round.
    formatter.setUsesSignificantDigits(false);
    EXPECT_EQ(text(formatter, "1234567.8912345678"), "1,234,567.891");
}

TEST_F(NumberFormatterTests, ScientificStyle)
{
    NumberFormatter formatter;
    formatter.setNumberStyle(Style::scientific);
    EXPECT_EQ(formatter.minimumIntegerDigits(), 1);
    EXPECT_EQ(formatter.maximumIntegerDigits(), 1);
    // Until fraction digits are set, every significant digit shows.
    EXPECT_EQ(text(formatter, "12345"), "1.2345E4");
    EXPECT_EQ(text(formatter, "0.00123"), "1.23E-3");
    formatter.setExponentSymbol("e");
    EXPECT_EQ(text(formatter, "-0.00123"), "-1.23e-3");

    // One integer digit, then the fraction digits asked for (ICU left alone writes "5E0" and
    // "1.2E-3" here).
    formatter.setMinimumFractionDigits(1);
    // With one to two fraction digits, 5 is padded to 5.0 and 1.234 is cut to 1.23. The limits
    // apply to the digits before the exponent, not to the value written out in full.
    formatter.setMaximumFractionDigits(2);
    EXPECT_EQ(text(formatter, "5"), "5.0e0");
    EXPECT_EQ(text(formatter, "0.000000001234"), "1.23e-9");
    EXPECT_EQ(text(formatter, "0.00123"), "1.23e-3");
    formatter.setMinimumFractionDigits(0);
    formatter.setMaximumFractionDigits(0);
    EXPECT_EQ(text(formatter, "1234567890"), "1e9");
    formatter.setMaximumFractionDigits(3);
    // 1.2345 is a tie at three fraction digits. Half even would keep the even 4 and give 1.234, so
    // the expected 1.235 shows that the mode reaches the scientific style.
    formatter.setRoundingMode(FormatterRoundingMode::halfUp);
    EXPECT_EQ(text(formatter, "1.2345"), "1.235e0");

    NumberFormatter significant;
    significant.setNumberStyle(Style::scientific);
    significant.setExponentSymbol("e");
    // The 18 digits of the last number are cut to 14: 1.2345678901234 is followed by 5678 and
    // rounds up to ...235. Shorter numbers are not padded, so 10^16 stays "1e16".
    significant.setMaximumSignificantDigits(14);
    EXPECT_EQ(text(significant, "10000000000000000"), "1e16");
    EXPECT_EQ(text(significant, "-0.00000000000000123"), "-1.23e-15");
    EXPECT_EQ(text(significant, "123456789012345678"), "1.2345678901235e17");
}

TEST_F(NumberFormatterTests, NoStyle)
{
    NumberFormatter formatter;
    EXPECT_EQ(formatter.numberStyle(), Style::none);
    EXPECT_FALSE(formatter.usesGroupingSeparator());
    EXPECT_EQ(formatter.minimumIntegerDigits(), 0);
    EXPECT_EQ(formatter.maximumFractionDigits(), 0);
    // No fraction digits are allowed and 1234.5 is a tie, so half even goes down to the even 1234.
    EXPECT_EQ(text(formatter, "1234.5"), "1234");
    formatter.setMaximumFractionDigits(2);
    // The minimum of zero integer digits drops the 0 before the point. When no fraction digit
    // remains either, as with -0.001 below, one zero is still written and the sign is kept.
    EXPECT_EQ(text(formatter, "0.5"), ".5");
    EXPECT_EQ(text(formatter, "-0.5"), "-.5");
    EXPECT_EQ(text(formatter, "-0.001"), "-0");
    formatter.setDecimalSeparator(",");
    EXPECT_EQ(text(formatter, "1.2345"), "1,23");
    EXPECT_EQ(text(formatter, "1234567.125"), "1234567,12");

    // A whole digit and exactly one fraction digit, ties away from zero.
    NumberFormatter plain;
    // One integer digit restores the leading 0 that a formatter without style leaves out. Half up
    // then takes 0.25 to 0.3, where half even would give 0.2.
    plain.setMinimumIntegerDigits(1);
    plain.setMinimumFractionDigits(1);
    plain.setMaximumFractionDigits(1);
    plain.setRoundingMode(FormatterRoundingMode::halfUp);
    EXPECT_EQ(text(plain, "0.25"), "0.3");
    EXPECT_EQ(text(plain, "-0.25"), "-0.3");
    EXPECT_EQ(text(plain, "21"), "21.0");
}

TEST_F(NumberFormatterTests, CurrencyStyle)
{
    struct Case {
        const char* locale;
        const char* code; // "" keeps the locale's
        const char* expected;
    };
    // The locale decides where the symbol stands and how it is spaced, while the currency code
    // decides the symbol and the number of fraction digits. That is why USD in de_DE follows the
    // number after a no-break space.
    const Case cases[] = {
        { "en_US", "", "$1,234.50" },
        { "en_US", "EUR", "\u20AC1,234.50" },
        { "en_US", "JPY", "\u00A51,234" }, // no fraction digits in yen; the tie rounds half even
        { "de_DE", "", "1.234,50\u00A0\u20AC" },
        { "de_DE", "USD", "1.234,50\u00A0$" },
        { "de_CH", "", "CHF\u00A01\u2019234.50" },
        { "en_IN", "", "\u20B91,234.50" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.code);
        Testing::ScopedLocale::set(c.locale);
        NumberFormatter formatter;
        formatter.setNumberStyle(Style::currency);
        if (*c.code)
            formatter.setCurrencyCode(c.code);
        EXPECT_EQ(text(formatter, "1234.5"), c.expected);
    }
    Testing::ScopedLocale::set("en_US");
    // A new formatter is used because the loop leaves en_IN as the current locale; with en_US set
    // again the currency is USD without a code having been given.
    NumberFormatter formatter;
    formatter.setNumberStyle(Style::currency);
    EXPECT_EQ(formatter.currencyCode(), "USD");
    // Currency codes have three letters. With this one, formatting gives no result instead of
    // falling back to the locale's currency.
    formatter.setCurrencyCode("E");
    EXPECT_FALSE(formatter.string(std::string_view("1")));
}

TEST_F(NumberFormatterTests, SymbolsAreTheLocalesUntilSet)
{
    struct Case {
        const char* locale;
        const char* minus;
        const char* plus;
        const char* percent;
        const char* decimal;
        const char* grouping;
    };
    // In ar_EG the signs carry U+061C, the Arabic letter mark, which is invisible when printed, so
    // a failed comparison there can show two texts that look the same.
    const Case cases[] = {
        { "en_US", "-", "+", "%", ".", "," },
        { "de_DE", "-", "+", "%", ",", "." },
        { "sv_SE", "\u2212", "+", "%", ",", "\u00A0" },
        { "ar_EG", "\u061C-", "\u061C+", "\u066A\u061C", "\u066B", "\u066C" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        Testing::ScopedLocale::set(c.locale);
        NumberFormatter formatter = decimal();
        EXPECT_EQ(formatter.minusSign(), c.minus);
        EXPECT_EQ(formatter.plusSign(), c.plus);
        EXPECT_EQ(formatter.percentSymbol(), c.percent);
        EXPECT_EQ(formatter.decimalSeparator(), c.decimal);
        EXPECT_EQ(formatter.groupingSeparator(), c.grouping);
    }

    Testing::ScopedLocale::set("en_US");
    NumberFormatter formatter = decimal();
    EXPECT_EQ(formatter.notANumberSymbol(), "NaN");
    EXPECT_EQ(formatter.exponentSymbol(), "E");
    formatter.setDecimalSeparator(",");
    formatter.setGroupingSeparator(".");
    // Swapping the two separators does not confuse the formatter, since each is looked up by its
    // role.
    EXPECT_EQ(text(formatter, "1234.5"), "1.234,5");
    formatter.setGroupingSeparator("");
    EXPECT_EQ(text(formatter, "1234.5"), "1234,5");
    formatter.setMinusSign("");
    EXPECT_EQ(text(formatter, "-1234.5"), "1234,5");
    formatter.setNotANumberSymbol("Error");
    EXPECT_EQ(text(formatter, "NaN"), "Error");
    // The sign of a NaN is ignored, both in text and in a double: the symbol stands alone with no
    // minus before it.
    EXPECT_EQ(text(formatter, "-NaN"), "Error");
    EXPECT_EQ(formatter.string(-std::numeric_limits<double>::quiet_NaN()).value_or(""), "Error");
    EXPECT_EQ(formatter.decimalSeparator(), ",");
}

TEST_F(NumberFormatterTests, DigitCountsAreClamped)
{
    NumberFormatter formatter = decimal();
    // Counts are clamped when they are set, so the getter reports 999 instead of the huge value.
    // The long fraction below shows that a limit this high is really used and not just stored.
    formatter.setMaximumFractionDigits(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(formatter.maximumFractionDigits(), 999);
    EXPECT_EQ(text(formatter, "0.000000000000000000000000000000000000000001"),
        "0.000000000000000000000000000000000000000001");
    formatter.setMinimumFractionDigits(-5);
    EXPECT_EQ(formatter.minimumFractionDigits(), 0);
    // A minimum above the maximum gives way to it.
    formatter.setMinimumFractionDigits(4);
    // Lowering the maximum to 2 pulls the minimum of 4 down with it, and "1" is then padded to
    // "1.00".
    formatter.setMaximumFractionDigits(2);
    EXPECT_EQ(formatter.minimumFractionDigits(), 2);
    EXPECT_EQ(text(formatter, "1"), "1.00");
    // Too many integer digits are cut from the left without an error: 1234 keeps its last two
    // digits and reads 34. Callers that limit integer digits lose the value's size.
    formatter.setMaximumIntegerDigits(2);
    EXPECT_EQ(text(formatter, "1234"), "34.00");
}

TEST_F(NumberFormatterTests, ReadingNeedsTheWholeText)
{
    struct Case {
        const char* locale;
        const char* input;
        const char* expected;
    };
    // The result is plain decimal text with a point and no grouping, whatever the locale of the
    // input. Exponents are written out, and a negative zero loses its sign. Grouping marks may be
    // absent, but where present they must stand in the right places.
    const Case cases[] = {
        { "en_US", "1,234.5", "1234.5" },
        { "en_US", "1234.5", "1234.5" },
        { "en_US", "-0.25", "-0.25" },
        { "en_US", "5abc", "<none>" },
        { "en_US", "", "<none>" },
        { "en_US", " 5", "<none>" },
        { "en_US", "abc", "<none>" },
        { "en_US", "1,23,4", "<none>" }, // strict: misplaced grouping
        { "en_US", "1.23E-9", "0.00000000123" },
        { "en_US", "12345678901234567890123456789.123", "12345678901234567890123456789.123" },
        { "en_US", "0.000001", "0.000001" },
        { "en_US", "-0", "0" },
        { "en_US", "NaN", "NaN" },
        { "en_US", "\u221E", "<none>" },
        // Only what a decimal can hold.
        { "en_US", "1E5000", "<none>" },
        { "en_US", "5e-1000", "<none>" },
        { "en_US", "1E-129", "<none>" },
        { "en_US", "-2E200", "<none>" },
        { "en_US", "1E-128",
            "0.000000000000000000000000000000000000000000000000000000000000000000000000000000"
            "00000000000000000000000000000000000000000000000001" },
        { "de_DE", "1.234,5", "1234.5" },
        { "de_DE", "1234,5", "1234.5" },
        { "fr_FR", "1\u202F234,5", "1234.5" },
        { "de_CH", "1\u2019234.5", "1234.5" },
        { "en_IN", "12,34,567.5", "1234567.5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " '" + c.input + "'");
        Testing::ScopedLocale::set(c.locale);
        EXPECT_EQ(parsed(decimal(), c.input), c.expected);
    }

    // With the separators swapped by configuration.
    Testing::ScopedLocale::set("en_US");
    NumberFormatter formatter = decimal();
    formatter.setDecimalSeparator(",");
    formatter.setGroupingSeparator(".");
    // The point now groups, so "1.234,5" is 1234.5 and not a number with three fraction digits.
    EXPECT_EQ(parsed(formatter, "1.234,5"), "1234.5");
    EXPECT_EQ(parsed(formatter, "0,5"), "0.5");
}

TEST_F(NumberFormatterTests, SpellOut)
{
    NumberFormatter formatter;
    formatter.setNumberStyle(Style::spellOut);
    EXPECT_EQ(text(formatter, "1234"), "one thousand two hundred thirty-four");
    EXPECT_EQ(text(formatter, "-500"), "minus five hundred");
    EXPECT_EQ(text(formatter, "1.5"), "one point five");
    // Strict reading stops early on words it does not join; lenient reading joins them.
    EXPECT_EQ(parsed(formatter, "one hundred twenty-three"), "123");
    EXPECT_EQ(parsed(formatter, "one hundred twenty three"), "<none>");
    // Strict reading returns a number here, not a failure, and it is not 99. Code that takes words
    // without a hyphen needs setLenient(true), which gives 99 below.
    EXPECT_EQ(parsed(formatter, "ninety nine"), "9009");
    EXPECT_EQ(parsed(formatter, "hundred"), "<none>");
    formatter.setLenient(true);
    EXPECT_EQ(parsed(formatter, "two hundred twenty five"), "225");
    EXPECT_EQ(parsed(formatter, "ninety nine"), "99");
    // Lenient mode joins words but does not supply a missing multiplier, so "hundred" alone is
    // still refused.
    EXPECT_EQ(parsed(formatter, "hundred"), "<none>");
}

TEST_F(NumberFormatterTests, FollowsTheCurrentLocaleUnlessOneIsSet)
{
    // Both start out following the current locale; only setLocale ties `pinned` to en_US, and
    // setLocaleToCurrent undoes it.
    NumberFormatter following = decimal();
    NumberFormatter pinned = decimal();
    pinned.setLocale(Locale("en_US"));
    EXPECT_EQ(text(following, "1234.5"), "1,234.5");
    Testing::ScopedLocale::set("de_DE");
    EXPECT_EQ(following.locale().identifier(), "de_DE");
    EXPECT_EQ(text(following, "1234.5"), "1.234,5");
    EXPECT_EQ(text(pinned, "1234.5"), "1,234.5");
    pinned.setLocaleToCurrent();
    EXPECT_EQ(text(pinned, "1234.5"), "1.234,5");
    // A second switch after a number has already been written in de_DE shows that the formatter
    // does not go on using what it prepared for the earlier locale.
    Testing::ScopedLocale::set("de_CH");
    EXPECT_EQ(text(following, "1234.5"), "1\u2019234.5");
    EXPECT_EQ(following.decimalSeparator(), ".");
}

TEST_F(NumberFormatterTests, SettingsMadeStayAcrossAStyleChange)
{
    NumberFormatter formatter;
    // The limit is set before the style, whose own default is three fraction digits. The explicit
    // 1 wins, so 1234.56 gives 1,234.6.
    formatter.setMaximumFractionDigits(1);
    formatter.setNumberStyle(Style::decimal);
    EXPECT_EQ(formatter.maximumFractionDigits(), 1);
    EXPECT_EQ(text(formatter, "1234.56"), "1,234.6");
    // The reset also clears the style, which brings back no grouping and no fraction digits:
    // 1234.56 rounds to 1235.
    formatter.resetSettings();
    EXPECT_EQ(formatter.numberStyle(), Style::none);
    EXPECT_EQ(text(formatter, "1234.56"), "1235");

    // A copy has its own settings: giving it the decimal style leaves the original writing 1235.
    NumberFormatter copy = formatter;
    copy.setNumberStyle(Style::decimal);
    EXPECT_EQ(text(copy, "1234.56"), "1,234.56");
    EXPECT_EQ(text(formatter, "1234.56"), "1235");
}

// A reused formatter, reconfigured between calls, writes what a new formatter with the same
// settings writes: nothing leaks from one configuration into the next, the cache never mixes two.
TEST_F(NumberFormatterTests, AReusedFormatterWritesWhatANewOneWrites)
{
    using Setting = std::function<void(NumberFormatter&, int)>;
    const Setting settings[] = {
        [](NumberFormatter& f, int v) { f.setNumberStyle(static_cast<Style>(v % 4)); },
        [](NumberFormatter& f, int v) { f.setMinimumFractionDigits(v % 5); },
        [](NumberFormatter& f, int v) { f.setMaximumFractionDigits(v % 6); },
        [](NumberFormatter& f, int v) { f.setMaximumSignificantDigits(1 + v % 8); },
        [](NumberFormatter& f, int v) { f.setUsesSignificantDigits(v % 2); },
        [](NumberFormatter& f, int v) { f.setMinimumIntegerDigits(v % 3); },
        [](NumberFormatter& f, int v) { f.setRoundingMode(static_cast<FormatterRoundingMode>(v % 7)); },
        [](NumberFormatter& f, int v) { f.setDecimalSeparator(v % 2 ? "," : "."); },
        [](NumberFormatter& f, int v) { f.setGroupingSeparator(v % 3 ? "" : "'"); },
        [](NumberFormatter& f, int v) { f.setUsesGroupingSeparator(v % 2); },
        [](NumberFormatter& f, int v) { f.setExponentSymbol(v % 2 ? "e" : "E"); },
        [](NumberFormatter& f, int v) { f.setMinusSign(v % 2 ? "" : "-"); },
        [](NumberFormatter& f, int v) { f.setCurrencyCode(v % 2 ? "EUR" : "JPY"); },
        [](NumberFormatter& f, int v) { f.setLocale(Locale(v % 2 ? "de_DE" : "en_IN")); },
    };
    // The list mixes a long number to group, a small negative, two values that are ties without
    // fraction digits, a whole number beyond a double's exact range, zero and NaN, so most
    // settings have something to act on.
    const char* numbers[] = { "1234567.2545", "-0.000123", "0.5", "-2.5", "987654321987654321", "0", "NaN" };
    // The seed is fixed and the standard defines this engine's output, so the same random numbers
    // come on every run.
    std::mt19937 random(20240229);
    NumberFormatter reused;
    for (int round = 0; round < 300; ++round) {
        // The reset has to clear what the last round set, the locale included, because `fresh`
        // starts from the defaults.
        reused.resetSettings();
        NumberFormatter fresh;
        std::vector<std::pair<std::size_t, int>> chosen;
        // Counting down from 0 to 5 through zero applies one to six settings. The same setting may
        // be drawn twice, and then the later value counts.
        for (int n = static_cast<int>(random() % 6); n >= 0; --n)
            chosen.emplace_back(random() % std::size(settings), static_cast<int>(random() % 100));
        // Both formatters get the settings in the same order, since order matters: a lower maximum
        // can pull down a minimum set before it.
        for (auto [which, value] : chosen) {
            settings[which](reused, value);
            settings[which](fresh, value);
        }
        for (const char* number : numbers) {
            // The trace gives each setting's index and value in the order applied, which is enough
            // to rebuild a failing round by hand.
            std::string trace = "round " + std::to_string(round) + " " + number;
            for (auto [which, value] : chosen)
                trace += " [" + std::to_string(which) + "=" + std::to_string(value) + "]";
            SCOPED_TRACE(trace);
            ASSERT_EQ(text(reused, number), text(fresh, number));
            ASSERT_EQ(parsed(reused, text(fresh, number)), parsed(fresh, text(fresh, number)));
        }
    }
}
