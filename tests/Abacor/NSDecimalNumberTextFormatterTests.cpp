/*
 * Checks how a decimal number becomes display text: the choice between decimal and scientific
 * notation, rounding to a budget of significant digits, and the symbols used. The configuration
 * supplies the separators, the exponent symbol, the not-a-number text and the two budgets, while
 * the current locale supplies the group sizes, the minus sign and the digits. The tests share a
 * fixture that starts in en_US with one formatter, and some of them switch the locale between
 * calls to it.
 */
#include "Abacor/Text/NSDecimalNumberTextFormatter.h"
#include "Platform/Testing/ScopedLocale.h"

#include <gtest/gtest.h>

using Abacor::NSDecimalNumberTextFormatter;
using Configuration = NSDecimalNumberTextFormatter::Configuration;
using Foundation::DecimalNumber;

namespace {

class NSDecimalNumberTextFormatterTests : public testing::Test {
protected:
    // Takes the number as text because a double could not hold inputs such as
    // 0.0123456789012345678 exactly.
    std::string format(std::string_view number, const Configuration& configuration = {})
    {
        return m_formatter->format(DecimalNumber(number), configuration);
    }

    std::shared_ptr<NSDecimalNumberTextFormatter> m_formatter = NSDecimalNumberTextFormatter::create();

private:
    // Members are built in order of declaration, so the formatter already exists when the locale
    // becomes en_US. The expected texts therefore rest on the locale being read at format time,
    // not at creation.
    Testing::ScopedLocale m_locale { "en_US" };
};

} // namespace

TEST_F(NSDecimalNumberTextFormatterTests, DefaultConfiguration)
{
    Configuration configuration;
    EXPECT_EQ(configuration.exponentSymbol, "e");
    EXPECT_EQ(configuration.decimalSeparator, ".");
    EXPECT_EQ(configuration.groupingSeparator, ",");
    EXPECT_EQ(configuration.notANumberSymbol, "Error");
    EXPECT_EQ(configuration.maximumSignificantDigitsDecimal, 16);
    EXPECT_EQ(configuration.maximumSignificantDigitsScientific, 14);
    EXPECT_TRUE(configuration.isValid());
    configuration.maximumSignificantDigitsDecimal = 0;
    EXPECT_FALSE(configuration.isValid());
    // The decimal budget is made valid again first, so that the next failure can come only from
    // the scientific one.
    configuration.maximumSignificantDigitsDecimal = 16;
    configuration.maximumSignificantDigitsScientific = 0;
    EXPECT_FALSE(configuration.isValid());
}

TEST_F(NSDecimalNumberTextFormatterTests, ChoosesTheNotationByTheValue)
{
    struct Case {
        const char* number;
        const char* expected;
    };
    // Decimal style has 16 significant digits, and below one each zero right after the point uses
    // one up: 0.012345678901234567 keeps 16 - 1 = 15 digits and ends in 346. Scientific style has
    // 14, so 0.0001234567890123456, long and with three zeros, becomes 1.2345678901235e-4. In the
    // tie rows the 17th digit is a lone 5: 1.0000000000000005 falls to the even 0 and
    // 1.0000000000000015 rises to the even 2.
    const Case cases[] = {
        { "0", "0" },
        { "-0", "0" },
        { "1", "1" },
        { "1234567.8912345678", "1,234,567.891234568" },
        { "9999999999999999", "9,999,999,999,999,999" }, // sixteen nines: still decimal
        { "10000000000000000", "1e16" },
        { "-10000000000000000", "-1e16" },
        { "123456789012345678901234567890", "1.2345678901235e29" },
        { "99999999999999999", "1e17" }, // fourteen digits round up
        // Below one: decimal while the plain text is short or has fewer than three leading zeros.
        { "0.001234", "0.001234" },
        { "0.000000123", "0.000000123" },
        { "0.012345678901234567", "0.0123456789012346" },
        { "0.0123456789012345678", "0.0123456789012346" },
        { "0.1234567890123456789", "0.1234567890123457" },
        { "0.00000000000000123", "1.23e-15" },
        { "-0.00000000000000123", "-1.23e-15" },
        { "0.0001234567890123456", "1.2345678901235e-4" },
        // Significant digits round half to even.
        { "1.0000000000000005", "1" },
        { "1.0000000000000015", "1.000000000000002" },
        { "-1234.5", "-1,234.5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(format(c.number), c.expected);
    }
}

TEST_F(NSDecimalNumberTextFormatterTests, NotANumberGivesTheConfiguredSymbol)
{
    EXPECT_EQ(m_formatter->format(DecimalNumber::notANumber(), {}), "Error");
    Configuration configuration;
    // The symbol replaces the whole text, and one of several bytes must come out unchanged.
    configuration.notANumberSymbol = "—";
    EXPECT_EQ(m_formatter->format(DecimalNumber::notANumber(), configuration), "—");
}

TEST_F(NSDecimalNumberTextFormatterTests, SymbolsComeFromTheConfigurationAndGroupingFromTheLocale)
{
    struct Case {
        const char* locale;
        const char* decimalSeparator;
        const char* groupingSeparator;
        const char* number;
        const char* expected;
    };
    // The en_US and de_DE rows swap the separators against the habit of the locale, which shows
    // that the configuration wins. The en_IN row shows what the locale still decides: a last group
    // of three digits and then groups of two, 12,34,567.
    const Case cases[] = {
        { "en_US", ",", ".", "1234.5", "1.234,5" },
        { "de_DE", ".", ",", "1234.5", "1,234.5" },
        { "de_DE", ",", ".", "1234567.25", "1.234.567,25" },
        { "fr_FR", ",", "\u202F", "1234567.25", "1\u202F234\u202F567,25" },
        { "de_CH", ".", "'", "1234567.25", "1'234'567.25" },
        { "en_IN", ".", ",", "1234567.25", "12,34,567.25" },
        { "en_US", ".", "", "1234567.25", "1234567.25" },
        { "sv_SE", ",", " ", "-1234.5", "\u22121 234,5" }, // the locale's minus sign
        { "en_US", ".", ",", "0.00000000000000123", "1.23e-15" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.number);
        // One formatter serves all the rows, so a grouping pattern or minus sign kept from the row
        // before would show up as a wrong text here.
        Testing::ScopedLocale::set(c.locale);
        Configuration configuration;
        configuration.decimalSeparator = c.decimalSeparator;
        configuration.groupingSeparator = c.groupingSeparator;
        EXPECT_EQ(format(c.number, configuration), c.expected);
    }
}

TEST_F(NSDecimalNumberTextFormatterTests, BudgetsAndExponentSymbol)
{
    Configuration configuration;
    configuration.maximumSignificantDigitsDecimal = 4;
    configuration.maximumSignificantDigitsScientific = 2;
    configuration.exponentSymbol = "E";
    EXPECT_EQ(format("1234.5", configuration), "1,234"); // four digits, the tie to even
    EXPECT_EQ(format("1235.5", configuration), "1,236");
    // Five integer digits exceed the budget of four, so the notation changes and the mantissa
    // 1.2345 is cut to two digits.
    EXPECT_EQ(format("12345", configuration), "1.2E4");
    EXPECT_EQ(format("0.01245", configuration), "0.0124"); // 4 - 1 zero = 3 digits, the tie to even
    EXPECT_EQ(format("0.00125", configuration), "0.0012"); // long, but two zeros: 2 digits
    EXPECT_EQ(format("0.000125", configuration), "1.2E-4"); // long, with three zeros
    // A budget below one shows one digit.
    configuration.maximumSignificantDigitsDecimal = 2;
    // Two zeros after the point leave 2 - 2 = 0 digits, which is raised to one, so 0.0012 shows
    // only its 1.
    EXPECT_EQ(format("0.0012", configuration), "0.001");

    // A decimal budget beyond the decimal range writes everything in decimal style.
    configuration = {};
    configuration.maximumSignificantDigitsDecimal = 400;
    // The same number under the default budget of 16 shows that the budget alone changes the
    // notation.
    EXPECT_EQ(format("123456789012345678901234567890"), "1.2345678901235e29");
    EXPECT_EQ(
        format("123456789012345678901234567890", configuration), "123,456,789,012,345,678,901,234,567,890");
}

TEST_F(NSDecimalNumberTextFormatterTests, OneFormatterServesManyConfigurations)
{
    Configuration small;
    small.maximumSignificantDigitsDecimal = 3;
    small.decimalSeparator = ",";
    small.groupingSeparator = ".";
    const char* numbers[] = { "1234.5678", "0.000123456", "1e20", "-0.5" };
    // The second round returns to each configuration after the other has been used, so settings
    // left over from an earlier call would be noticed.
    for (int round = 0; round < 2; ++round) {
        for (const char* number : numbers) {
            for (const Configuration& configuration : { Configuration {}, small }) {
                SCOPED_TRACE(number);
                // A formatter with no earlier calls gives the reference text.
                auto fresh = NSDecimalNumberTextFormatter::create();
                EXPECT_EQ(format(number, configuration), fresh->format(DecimalNumber(number), configuration));
            }
        }
    }
    EXPECT_EQ(format("123.5678", small), "124");
    // Four integer digits are over the small budget of three. The scientific budget is still 14,
    // so no digit is lost, and the mantissa takes the configured comma.
    EXPECT_EQ(format("1234.5678", small), "1,2345678e3");
    EXPECT_EQ(format("1234.5678"), "1,234.5678");
}

TEST_F(NSDecimalNumberTextFormatterTests, FollowsTheCurrentLocale)
{
    // Formatting once before the switch makes sure the formatter has already worked with the en_US
    // grouping.
    EXPECT_EQ(format("1234567.25"), "1,234,567.25");
    Testing::ScopedLocale::set("en_IN");
    EXPECT_EQ(format("1234567.25"), "12,34,567.25");
}

TEST_F(NSDecimalNumberTextFormatterTests, DigitsAreCountedWhateverDigitsTheLocaleWrites)
{
    // Arabic-Indic digits in the text, yet the same choice of notation as in English.
    Testing::ScopedLocale::set("ar_EG");
    // One zero follows the point here and fourteen in the next number, which puts them on either
    // side of the choice. Only the exponent symbol is looked for, since the digits themselves are
    // not ASCII.
    std::string small = format("0.0123456789012345678");
    EXPECT_EQ(small.find('e'), std::string::npos) << small;
    std::string tiny = format("0.00000000000000123");
    EXPECT_NE(tiny.find('e'), std::string::npos) << tiny;
}
