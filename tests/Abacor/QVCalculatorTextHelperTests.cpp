/*
 * Checks how calculator numbers become display text and how such text is read back, with the
 * locale, the configured separators and the digit limits as inputs. The table tests take one row
 * at a time, set up a helper for it where the row needs its own locale or settings, and compare
 * the result with a literal value. Three kinds of state outlive a single call: the current locale,
 * the helper's configuration object and the strings in the framework bundle. A helper takes its
 * separator when it is created, so the locale has to be set first. The later tests change this
 * state on purpose, to show what follows a change and what must stay the same.
 */
#include "Abacor/Resources/FrameworkBundle.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace Abacor;
using Foundation::DecimalNumber;
using DigitCounts = QVCalculatorTextHelper::DigitCounts;

namespace {

// Passed as the maximum of fraction digits when a row wants the number's own fraction kept as it
// is, so 1234567.891 keeps all of its .891.
constexpr std::int64_t kTextHelperNoLimit = INT64_MAX;

// GoogleTest builds a new fixture object for each test, so a separator or digit preference set on
// m_helper in one test is gone in the next. Strings put into the framework bundle are not part of
// the fixture and have to be reset by the test that sets them.
class QVCalculatorTextHelperTests : public testing::Test {
protected:
    // Gives tests that never call use() a working en_US helper. Tests with a locale column replace
    // it row by row.
    void SetUp() override { use("en_US"); }

    // A new helper in that locale, with its default configuration.
    void use(const char* locale, const char* decimalSeparator = nullptr)
    {
        // The locale has to be current before create(), because the new configuration takes its
        // decimal separator from it and keeps that separator when the locale changes later. In the
        // other order a de_DE row would run with the separator of the row before.
        Testing::ScopedLocale::set(locale);
        m_helper = QVCalculatorTextHelper::create();
        // Null means the locale's own separator, while an empty string is passed on as a real
        // setting. The "12.5" row in the first table depends on this difference.
        if (decimalSeparator)
            m_helper->configuration()->setDecimalSeparator(decimalSeparator);
    }

    // The raw-decimal text with the user's preferences off.
    std::string typed(std::string_view number, std::int64_t position, std::int64_t V, std::int64_t VF,
        bool minusSign = false)
    {
        // The order differs from this function's own: the sign flag goes before V and VF. The last
        // argument turns the configured minimum and maximum of fraction digits off, so the result
        // depends on the arguments, the separators and the locale alone.
        return m_helper->formatDecimalNumber(DecimalNumber(number), position, minusSign, V, VF, false);
    }

    // Replaced on each call of use(), so a configuration pointer taken from it earlier no longer
    // belongs to the current helper.
    std::shared_ptr<QVCalculatorTextHelper> m_helper;

private:
    // A member, so it is constructed before SetUp() runs and lives as long as the test that
    // switches locales through the static set().
    Testing::ScopedLocale m_locale { "en_US" };
};

} // namespace

TEST_F(QVCalculatorTextHelperTests, MeasuresDigitsAndZerosInCharacters)
{
    // The four expected numbers are integer digits, fraction digits, zeros right after the
    // separator and zeros right before it. "100.05" gives 3, 2, 1, 2: the digits 100 and 05, one
    // zero after the separator and two before it.
    struct Case {
        const char* locale;
        const char* separator; // the configured one, or the locale's
        const char* number;
        // Here the position works as a minimum count of fraction digits: "5.2" at 2 is measured as
        // "5.20". The typed texts further down count one higher, so the same text needs position 3
        // there.
        std::int64_t position;
        DigitCounts expected;
    };
    // A lone "0" before the separator counts neither as an integer digit nor as a zero, so "0.5"
    // has 0 integer digits. Zeros count only where they touch the separator: the last digit of
    // "5.20" adds to the fraction digits but not to the zeros.
    const Case cases[] = {
        { "en_US", nullptr, "0", 0, { 0, 0, 0, 0 } },
        { "en_US", nullptr, "0", 2, { 0, 2, 2, 0 } }, // "0.00"
        { "en_US", nullptr, "7", 0, { 1, 0, 0, 0 } },
        { "en_US", nullptr, "1000000000", 0, { 10, 0, 0, 9 } },
        { "en_US", nullptr, "-1234567", 0, { 7, 0, 0, 0 } }, // no sign, no grouping
        { "en_US", nullptr, "5", 1, { 1, 1, 1, 0 } }, // "5.0"
        { "en_US", nullptr, "5.2", 2, { 1, 2, 0, 0 } }, // "5.20"
        { "en_US", nullptr, "100.05", 0, { 3, 2, 1, 2 } },
        { "en_US", nullptr, "-0.000000001234", 0, { 0, 12, 8, 0 } },
        { "en_US", nullptr, "0.5", -3, { 0, 1, 0, 0 } }, // a negative position asks for nothing
        { "de_DE", nullptr, "1234.5", 0, { 4, 1, 0, 0 } },
        { "fr_FR", nullptr, "10.01", 0, { 2, 2, 1, 1 } },
        { "de_CH", nullptr, "12345678.9", 0, { 8, 1, 0, 0 } },
        { "en_IN", nullptr, "1234567.25", 0, { 7, 2, 0, 0 } },
        // A separator of more than one byte still counts as one character.
        { "en_US", "·", "120.5", 0, { 3, 1, 0, 1 } },
        { "en_US", "٫", "0.05", 3, { 0, 3, 1, 0 } },
        // Arabic locales write Arabic-Indic digits; the measurement counts in Latin ones.
        { "ar_EG", nullptr, "0.000123", 0, { 0, 6, 3, 0 } },
        // Without a separator at all every digit is an integer digit.
        { "en_US", "", "12.5", 0, { 3, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        // A failed check would otherwise show only the line inside the loop, which is the same for
        // each row. The trace adds the row's locale and number.
        SCOPED_TRACE(std::string(c.locale) + " " + c.number);
        // A new helper per row keeps a separator such as "·" from reaching the next row, whose
        // null separator would leave the old one in place.
        use(c.locale, c.separator);
        auto counts = m_helper->getNumberOfIntegerAndFractionalDigitsInDecimalNumber(
            DecimalNumber(c.number), c.position);
        // EXPECT rather than ASSERT, so one wrong count does not hide the other three or the
        // remaining rows.
        EXPECT_EQ(counts.integerDigits, c.expected.integerDigits);
        EXPECT_EQ(counts.fractionalDigits, c.expected.fractionalDigits);
        EXPECT_EQ(counts.numberOfZerosAfterDecimalSeperator, c.expected.numberOfZerosAfterDecimalSeperator);
        EXPECT_EQ(counts.numberOfZerosBeforeDecimalSeperator, c.expected.numberOfZerosBeforeDecimalSeperator);
    }
}

TEST_F(QVCalculatorTextHelperTests, DecimalTextsUseTheConfiguredSeparatorsAndTheLocalesGrouping)
{
    // The minimum and maximum limit the fraction digits only. The integer part is written in full,
    // however long it is.
    struct Case {
        const char* locale;
        const char* separator;
        const char* number;
        std::int64_t minimum;
        std::int64_t maximum;
        const char* expected;
    };
    // Rounding takes a tie to the even digit. 2.675 lies exactly between 2.67 and 2.68 and goes to
    // 2.68, while 0.125 goes down to 0.12. In the row with minimum 6 and maximum 3 the maximum
    // wins, so 5 gets three zeros.
    const Case cases[] = {
        { "en_US", nullptr, "1234567.891", 0, kTextHelperNoLimit, "1,234,567.891" },
        { "de_DE", nullptr, "1234567.891", 0, kTextHelperNoLimit, "1.234.567,891" },
        { "fr_FR", nullptr, "1234567.891", 0, kTextHelperNoLimit, "1\u202f234\u202f567,891" },
        { "de_CH", nullptr, "1234567.891", 0, kTextHelperNoLimit, "1\u2019234\u2019567.891" },
        { "en_IN", nullptr, "1234567.891", 0, kTextHelperNoLimit, "12,34,567.891" },
        // A configured separator equal to the locale's grouping separator moves the grouping.
        { "en_US", ",", "1234567.891", 0, kTextHelperNoLimit, "1.234.567,891" },
        { "de_DE", ".", "1234567.891", 0, kTextHelperNoLimit, "1,234,567.891" },
        // Sixteen significant digits, exactly, from the decimal's own digits.
        { "en_US", nullptr, "1234567890.123456", 0, kTextHelperNoLimit, "1,234,567,890.123456" },
        { "en_US", nullptr, "0.1234567890123456", 0, kTextHelperNoLimit, "0.1234567890123456" },
        { "en_US", nullptr, "2.675", 0, 2, "2.68" }, // a double would give 2.67
        // Half to even.
        { "en_US", nullptr, "0.125", 0, 2, "0.12" },
        { "en_US", nullptr, "0.135", 0, 2, "0.14" },
        { "en_US", nullptr, "2.5", 0, 0, "2" },
        // Minimum and maximum: the minimum is at most the maximum, negatives count as 0.
        { "en_US", nullptr, "5", 2, 4, "5.00" },
        { "en_US", nullptr, "5", 6, 3, "5.000" },
        { "en_US", nullptr, "5.25", -1, -1, "5" },
        { "en_US", nullptr, "-1234.5", 0, 3, "-1,234.5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.number);
        use(c.locale, c.separator);
        // The configuration's own fraction digit settings are left at their defaults here, so the
        // two arguments decide the digits.
        EXPECT_EQ(
            m_helper->getFormattedDecimalNumber(DecimalNumber(c.number), c.minimum, c.maximum), c.expected);
    }
}

TEST_F(QVCalculatorTextHelperTests, ScientificTextsInTwoPassesWithTheCleanUp)
{
    struct Case {
        const char* locale;
        const char* number;
        std::int64_t minimum;
        std::int64_t maximum;
        // Asks for an exponent whatever the size of the number. Without it 123.456 would not be
        // small enough to need one.
        bool force;
        const char* expected;
    };
    // 123456789012 has twelve digits, so the exponent is 11, and its mantissa 1.23456789012 cut to
    // seven fraction digits rounds to 1.2345679. Ties go up here, unlike in the plain decimal
    // texts: 1250 with one digit gives 1.3e3, where half to even would give 1.2e3.
    const Case cases[] = {
        { "en_US", "1000000000", 0, 0, false, "1e9" },
        { "en_US", "10000000000000000", 0, 0, false, "1e16" },
        { "en_US", "0.000000001234", 2, 2, false, "1.23e-9" },
        { "de_DE", "0.000000001234", 2, 2, false, "1,23e-9" },
        { "en_US", "-0.000000001234", 2, 2, false, "-1.23e-9" },
        // The second pass writes the mantissa with the full count: 14 fraction digits.
        { "en_US", "12345678901234567", 14, 14, false, "1.23456789012346e16" },
        { "en_US", "123456789012", 7, 7, false, "1.2345679e11" },
        // Half up, in both styles.
        { "en_US", "1250", 1, 1, false, "1.3e3" },
        { "en_US", "1450", 1, 1, false, "1.5e3" },
        { "en_US", "0.00005", 0, 5, false, "0.0001" }, // below one, not tiny: decimal
        { "en_US", "0.000001", 0, 5, false, "1e-6" }, // below 10^-5: scientific
        // With no minimum of fraction digits a trailing zero before the exponent goes, once.
        { "en_US", "1000000001", 7, 7, false, "1.00000e9" },
        // A zero exponent disappears.
        { "en_US", "5", 0, 3, true, "5" },
        { "en_US", "5.5", 2, 2, true, "5.5" },
        // Minus zero loses its sign; -0.5 keeps it.
        { "en_US", "-0.0002", 0, 4, false, "0" },
        { "en_US", "-0.5", 0, 4, false, "-0.5" },
        { "en_US", "-0.00012", 4, 4, false, "0.00" },
        // Forced: scientific even for ordinary values.
        { "en_US", "123.456", 2, 2, true, "1.23e2" },
        { "fr_FR", "123.456", 2, 2, true, "1,23e2" },
        { "en_IN", "0.5", 0, 3, true, "5e-1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.number);
        use(c.locale);
        // The minimum passed here does not protect a trailing zero from the clean-up; the
        // configuration's minimum does. That is why 5.5 with a minimum of 2 comes out as "5.5",
        // while the clean-up test keeps "1.50e3" once the configuration asks for 2.
        EXPECT_EQ(m_helper->getFormattedScientificDecimalNumber(
                      DecimalNumber(c.number), c.minimum, c.maximum, c.force),
            c.expected);
    }
}

TEST_F(QVCalculatorTextHelperTests, ScientificStyleOnlyForTinyMagnitudesOrWhenForced)
{
    // The maximum of fraction digits also sets the threshold: a number turns scientific when its
    // magnitude is below 10 to the power of minus that maximum.
    struct Case {
        const char* number;
        std::int64_t maximum;
        bool force;
        bool expected;
    };
    // With a maximum of 5 the limit is 0.00001, so 0.000009 is below it and 0.00001 is not. The
    // 1E-128 rows test the same edge at 127 and 128. Zero is below every such limit and still
    // stays decimal, and force is honoured even with a maximum of 0.
    const Case cases[] = {
        { "0.000009", 5, false, true },
        { "-0.000009", 5, false, true },
        { "0.00001", 5, false, false }, // 10^-5 itself is not below it
        { "0", 5, false, false },
        { "0.0001", 1, false, false }, // a maximum of 1 or less never asks for it
        { "0.0001", kTextHelperNoLimit, false, false },
        { "1E-128", 127, false, true },
        { "1E-128", 128, false, false },
        { "123", 0, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(m_helper->shouldFormatNumberToScientificStyle(DecimalNumber(c.number), c.maximum, c.force),
            c.expected);
    }
}

TEST_F(QVCalculatorTextHelperTests, CleanUpRunsInItsOrder)
{
    struct Case {
        // Goes into the configuration, because the clean-up receives nothing but the text.
        std::int64_t minimumFractionDigits;
        const char* text;
        const char* expected;
    };
    // The order matters for "1.0e3": dropping the zero before the exponent leaves "1.e3", and only
    // then is there a bare point to remove. With the two steps swapped the point would survive. A
    // bare point goes even when a minimum is set, as "1.e3" with 2 shows.
    const Case cases[] = {
        { 0, "1.50e3", "1.5e3" }, { 2, "1.50e3", "1.50e3" }, // a minimum keeps the zero
        { 0, "1.0e3", "1e3" }, // "0e", then the bare point
        { 2, "1.e3", "1e3" }, { 0, "1.2e0", "1.2" }, { 0, "1.2e+0", "1.2" }, { 0, "4e-0", "4" },
        { 0, "1.2e10", "1.2e10" }, // only a zero exponent goes
        { 0, "-0", "0" }, { 0, "-0.00", "0.00" }, { 0, "-0.5", "-0.5" },
        { 0, "0e0", "" }, // "0e" leaves "e0", a zero exponent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // One helper serves the whole table, so the minimum is written for each row, including the
        // rows where it is 0. Otherwise the 2 of an earlier row would still apply.
        m_helper->configuration()->setMinimumFractionDigits(c.minimumFractionDigits);
        EXPECT_EQ(m_helper->sanitizeFormattedNumber(c.text), c.expected);
    }
    // Only the sign goes and the zeros stay, so the text keeps its fraction digits. One digit
    // other than zero, as in "-0.001", is enough to keep the sign.
    EXPECT_EQ(QVCalculatorTextHelper::eliminateNegativeZeroInFormattedNumber("-0.000"), "0.000");
    EXPECT_EQ(QVCalculatorTextHelper::eliminateNegativeZeroInFormattedNumber("-0.001"), "-0.001");
}

TEST_F(QVCalculatorTextHelperTests, ReadsDisplayTextBackWithTheConfiguredSeparators)
{
    // The text column holds what a display would show, with the row's grouping characters in it.
    // The expected column is plain decimal notation, the same for each locale.
    struct Case {
        const char* locale;
        const char* separator;
        const char* text;
        const char* expected;
    };
    // The row with twenty integer and nine fraction digits has more digits than a double can hold,
    // so it passes only if the text is read as a decimal throughout.
    const Case cases[] = {
        { "en_US", nullptr, "1,234.5", "1234.5" },
        { "en_US", nullptr, "-0.000001", "-0.000001" },
        { "en_US", nullptr, "12345678901234567890.123456789", "12345678901234567890.123456789" },
        { "de_DE", nullptr, "1.234,5", "1234.5" },
        { "fr_FR", nullptr, "1\u202f234,5", "1234.5" },
        { "de_CH", nullptr, "1\u2019234.5", "1234.5" },
        { "en_IN", nullptr, "12,34,567.5", "1234567.5" },
        { "en_US", ",", "1.234,5", "1234.5" },
        { "de_DE", ".", "1,234.5", "1234.5" },
        // Anything else reads as 0.
        { "en_US", nullptr, "abc", "0" },
        { "en_US", nullptr, "5abc", "0" },
        { "en_US", nullptr, "", "0" },
        { "de_DE", nullptr, "1.5.5", "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        use(c.locale, c.separator);
        // The whole text has to be readable: "5abc" gives 0 and not 5. Unreadable text gives the
        // same value as the text "0", so the result alone does not tell the two apart.
        EXPECT_EQ(m_helper->numberFromString(c.text), DecimalNumber(c.expected));
    }
}

TEST_F(QVCalculatorTextHelperTests, ConversionTextsInTheLocalesCurrencyStyle)
{
    // The first text is the two amounts joined by "=". The second starts with the equation's own
    // text and puts the converted amount in brackets.
    struct Case {
        const char* locale;
        const char* result;
        const char* equation;
    };
    // Symbol, position and spacing come from the locale: the same euro amount has the sign in
    // front in en_US, behind a no-break space in de_DE, and is written as EUR in de_CH.
    const Case cases[] = {
        { "en_US", "€1,234.50=$1,358.00", "100×12.345=€1,234.50 (=$1,358.00)" },
        { "de_DE", "1.234,50\u00a0€=1.358,00\u00a0$", "100×12.345=1.234,50\u00a0€ (=1.358,00\u00a0$)" },
        { "fr_FR", "1\u202f234,50\u00a0€=1\u202f358,00\u00a0$US",
            "100×12.345=1\u202f234,50\u00a0€ (=1\u202f358,00\u00a0$US)" },
        { "de_CH", "EUR\u00a01\u2019234.50=$\u00a01\u2019358.00",
            "100×12.345=EUR\u00a01\u2019234.50 (=$\u00a01\u2019358.00)" },
        { "en_IN", "€1,234.50=$1,358.00", "100×12.345=€1,234.50 (=$1,358.00)" },
    };
    // A local type with just this one method is enough, since the helper accepts whatever offers
    // getStringRepresentation(int).
    struct Equation {
        // Only mode 0 gives the real text. If the helper asked with another mode, "?" would show
        // up in the equation and the row would fail.
        std::string getStringRepresentation(int mode) const { return mode == 0 ? "100×12.345" : "?"; }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        use(c.locale);
        EXPECT_EQ(m_helper->getConversionResultTextFor(
                      DecimalNumber("1234.5"), "EUR", DecimalNumber("1358"), "USD"),
            c.result);
        // The amounts come out exactly as in the short text above, so each row checks both forms
        // against the same currency style.
        EXPECT_EQ(m_helper->getConversionEquationTextFor(
                      Equation(), DecimalNumber("1234.5"), "EUR", DecimalNumber("1358"), "USD"),
            c.equation);
    }
    // Each currency has its own digits.
    use("en_US");
    // Dollars have two fraction digits and yen have none, so 10 gains ".00" and 1500.4 loses its
    // fraction within the same text.
    EXPECT_EQ(
        m_helper->getConversionResultTextFor(DecimalNumber("10"), "USD", DecimalNumber("1500.4"), "JPY"),
        "$10.00=¥1,500");
}

TEST_F(QVCalculatorTextHelperTests, TheErrorTextComesFromTheFrameworksOwnTable)
{
    // Read through the class without a helper, while the fixture's en_US is current.
    EXPECT_EQ(QVCalculatorTextHelper::Localization::calculationErrorResult(), "Error");
    // The table is the framework's resource, found in the build tree without any setting.
    auto bundle = frameworkBundle();
    EXPECT_EQ(bundle->bundleIdentifier(), "Abacor");
    // The second argument is the fallback for a missing key. Getting "Error" and not "absent"
    // proves that the entry was found in the table.
    EXPECT_EQ(bundle->localizedString("calculationErrorResult", "absent", "textHelper"), "Error");
    // The same bundle object has to come back each time, or the strings set on it below would not
    // reach the class that looks them up.
    EXPECT_EQ(frameworkBundle(), bundle);

    // Looked up at every read: a translation counts from the next read on.
    use("de_DE");
    // Adds a German table at run time. It is stored under the language "de" and found while the
    // current locale is de_DE.
    bundle->setStrings("de", "textHelper", { { "calculationErrorResult", "Fehler" } });
    EXPECT_EQ(QVCalculatorTextHelper::Localization::calculationErrorResult(), "Fehler");
    // The number formatter uses the same lookup for a value that is not a number, so the
    // translation appears there as well.
    EXPECT_EQ(m_helper->formatDecimalNumber(DecimalNumber::notANumber(), 0, false, 9, 9, false), "Fehler");
    // Clears the German strings again, because the bundle is shared and they would otherwise last
    // into later tests. With the table empty, the German lookup gives "Error" once more.
    bundle->setStrings("de", "textHelper", {});
    EXPECT_EQ(QVCalculatorTextHelper::Localization::calculationErrorResult(), "Error");

    // The registered name is one word, although the type is nested in the helper class. ASSERT
    // stops the test here if the lookup fails, before the result is dereferenced.
    auto found = Foundation::classFromString("QVCalculatorTextHelperLocalization");
    ASSERT_TRUE(found);
    // The cast gives null for an object of another type, so this checks the created class and not
    // only that something was created.
    EXPECT_TRUE(std::dynamic_pointer_cast<QVCalculatorTextHelper::Localization>(found->createInstance()));
}

// Raw decimals as if typed, with the user's preferences off. The position is 0 without a
// separator, 1 for a separator alone, k + 1 for k typed fraction digits.
TEST_F(QVCalculatorTextHelperTests, TypedTextsByTheVisibleDigitBudget)
{
    // V and VF are handed to formatDecimalNumber unchanged. Most rows give them the same value;
    // the rows where VF is smaller show its effect on the fraction alone.
    struct Case {
        const char* locale;
        const char* separator;
        const char* number;
        std::int64_t position;
        // Supplies the sign for a typed zero. The negative numbers in the table carry their own
        // sign and leave this false.
        bool minusSign;
        std::int64_t V;
        std::int64_t VF;
        const char* expected;
    };
    // With V at 9, 1234.56789012 keeps its four integer digits and has room for five more, giving
    // 1,234.56789. 12345678.91 has ten digits and a long integer part, so it turns scientific with
    // V - 2 = 7 fraction digits: 1.2345679e7. With VF at 3 the same number gives 1.235e7.
    const Case cases[] = {
        // Zero: the sign, "0" and a typed separator, in this order.
        { "en_US", nullptr, "0", 0, false, 9, 9, "0" },
        { "en_US", nullptr, "0", 0, true, 9, 9, "-0" },
        { "en_US", nullptr, "0", 1, true, 9, 9, "-0." },
        { "de_DE", nullptr, "0", 1, true, 9, 9, "-0," },
        { "en_US", ",", "0", 1, false, 9, 9, "0," },
        // A whole number with a trailing separator keeps it.
        { "en_US", nullptr, "5", 1, false, 9, 9, "5." },
        { "fr_FR", nullptr, "1234", 1, false, 9, 9, "1\u202f234," },
        // Typed trailing zeros stay.
        { "en_US", nullptr, "5", 2, false, 100, 100, "5.0" },
        { "en_US", nullptr, "5.2", 3, false, 100, 100, "5.20" },
        { "en_US", nullptr, "0", 3, false, 9, 9, "0.00" },
        { "de_CH", nullptr, "-12.5", 4, false, 9, 9, "-12.500" },
        // Whole numbers: grouped while they fit, then scientific by their significant digits.
        { "en_US", nullptr, "123456789", 0, false, 9, 9, "123,456,789" },
        { "en_IN", nullptr, "123456789", 0, false, 9, 9, "12,34,56,789" },
        { "en_US", nullptr, "1000000000", 0, false, 9, 9, "1e9" },
        { "en_US", nullptr, "1200000000", 0, false, 9, 9, "1.2e9" },
        { "en_US", nullptr, "-123456789012", 0, false, 9, 9, "-1.2345679e11" },
        { "en_US", nullptr, "1234567890123456", 0, false, 16, 16, "1,234,567,890,123,456" },
        { "en_US", nullptr, "10000000000000000", 0, false, 16, 16, "1e16" },
        { "en_US", nullptr, "12345678901234567", 0, false, 16, 16, "1.23456789012346e16" },
        { "de_DE", nullptr, "12345678901234567", 0, false, 16, 16, "1,23456789012346e16" },
        // Below one: decimal up to V - 1 fraction digits while short or with few leading zeros.
        { "en_US", nullptr, "0.000000001234", 0, false, 9, 9, "1.23e-9" },
        { "fr_FR", nullptr, "0.000000001234", 0, false, 9, 9, "1,23e-9" },
        { "en_US", nullptr, "0.00000001234", 0, false, 9, 9, "0.00000001" },
        { "en_US", nullptr, "-0.000000001234", 0, false, 9, 9, "-1.23e-9" },
        // One to three significant digits after eight zeros are scientific too (not "0").
        { "en_US", nullptr, "0.000000001", 0, false, 9, 9, "1e-9" },
        { "en_US", nullptr, "-0.0000000012", 0, false, 9, 9, "-1.2e-9" },
        { "en_US", nullptr, "0.000000000123", 0, false, 9, 9, "1.2e-10" },
        { "en_US", nullptr, "0.0000000000000000000000001", 0, false, 20, 20, "1e-25" },
        { "en_US", nullptr, "0.123456789", 0, false, 9, 9, "0.12345679" },
        { "en_US", nullptr, "0.125", 0, false, 3, 3, "0.12" }, // half to even
        { "en_US", nullptr, "0.135", 0, false, 3, 3, "0.14" },
        { "en_US", nullptr, "0.12", 0, false, 9, 1, "0.1" }, // VF caps the fraction digits
        // Both parts: decimal while the digits fit or the integer part is short.
        { "en_US", nullptr, "1234.5678", 0, false, 9, 9, "1,234.5678" },
        { "en_US", nullptr, "1234.56789012", 0, false, 9, 9, "1,234.56789" },
        { "en_US", nullptr, "12345678.9", 0, false, 9, 9, "12,345,678.9" },
        { "en_US", nullptr, "12345678.91", 0, false, 9, 9, "1.2345679e7" },
        { "en_US", nullptr, "12345678.91", 0, false, 9, 3, "1.235e7" },
        { "en_US", ",", "1234.5678", 0, false, 9, 9, "1.234,5678" },
        { "de_DE", ".", "1234.5678", 0, false, 9, 9, "1,234.5678" },
    };
    for (const auto& c : cases) {
        // The position belongs in the trace because numbers such as "5" and "0" occur several
        // times with different positions.
        SCOPED_TRACE(std::string(c.locale) + " " + c.number + " at " + std::to_string(c.position));
        use(c.locale, c.separator);
        EXPECT_EQ(typed(c.number, c.position, c.V, c.VF, c.minusSign), c.expected);
    }
}

TEST_F(QVCalculatorTextHelperTests, TypedTextsWithTheUsersFractionDigitPreferences)
{
    // The minimum and maximum are the user's preferences and go into the configuration, not into
    // the call.
    struct Case {
        std::int64_t minimum;
        std::int64_t maximum;
        const char* number;
        std::int64_t position;
        std::int64_t V;
        const char* expected;
    };
    // 1234567890 has ten digits, one more than V allows, so it gets 9 - 2 = 7 fraction digits and
    // an exponent. 12345678.5 has nine and stays decimal; its maximum of 0 rounds the tie to the
    // even 12,345,678.
    const Case cases[] = {
        // Decimal with the preferred digits while the text fits.
        { 2, 4, "5", 0, 9, "5.00" },
        { 0, 4, "3.14159", 6, 9, "3.1416" },
        { 0, 2, "2.675", 4, 9, "2.68" },
        { 0, kTextHelperNoLimit, "0.000001", 7, 9, "0.000001" },
        { 0, 4, "0.000001", 7, 9, "0" },
        { 2, 4, "-0.00001", 0, 9, "-0.00" },
        // Otherwise scientific with V - 2 digits.
        { 2, 4, "1234567890", 0, 9, "1.2345679e9" },
        { 0, 0, "12345678.5", 0, 9, "12,345,678" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Both preferences are written for each row, since the fixture's helper is kept for the
        // whole table.
        m_helper->configuration()->setMinimumFractionDigits(c.minimum);
        m_helper->configuration()->setMaximumFractionDigits(c.maximum);
        // The last argument switches the preferences on. V is passed twice, so the separate
        // fraction limit does not cut in before V does.
        EXPECT_EQ(m_helper->formatDecimalNumber(DecimalNumber(c.number), c.position, false, c.V, c.V, true),
            c.expected);
    }
}

TEST_F(QVCalculatorTextHelperTests, NotANumberIsTheErrorText)
{
    const DecimalNumber nan = DecimalNumber::notANumber();
    const DecimalNumber one = DecimalNumber(1);
    EXPECT_EQ(m_helper->formatDecimalNumber(nan, 0, false, 9, 9, false), "Error");
    // Neither a typed position, a sign nor the preferences may add anything to the error text,
    // such as "-Error" or a trailing separator.
    EXPECT_EQ(m_helper->formatDecimalNumber(nan, 3, true, 100, 100, true), "Error");
    EXPECT_EQ(m_helper->getFormattedDecimalNumber(nan, 0, 8), "Error");
    EXPECT_EQ(m_helper->getFormattedScientificDecimalNumber(nan, 0, 8), "Error");
    EXPECT_EQ(m_helper->getFormattedScientificDecimalNumber(nan, 2, 2, true), "Error");
    // Its text must not appear in any result below, because the error replaces the whole equation
    // and not just the amount.
    struct Equation {
        std::string getStringRepresentation(int) const { return "1÷0"; }
    };
    // One unusable amount is enough, on either side. The other, valid amount is not shown next to
    // the error.
    for (auto [original, converted] :
        { std::pair { nan, one }, std::pair { one, nan }, std::pair { nan, nan } }) {
        EXPECT_EQ(m_helper->getConversionResultTextFor(original, "EUR", converted, "USD"), "Error");
        EXPECT_EQ(
            m_helper->getConversionEquationTextFor(Equation(), original, "EUR", converted, "USD"), "Error");
    }
}

// The formatters are shared by every helper and set up afresh for each text: no setting of one
// text (a rounding mode, fraction digits, a currency, a locale, another helper's separators)
// reaches the next.
TEST_F(QVCalculatorTextHelperTests, NoSettingLeaksFromOneTextIntoTheNext)
{
    // A second helper with separators and digit preferences unlike the first, so that a setting
    // carried over from one to the other would change the text.
    auto other = QVCalculatorTextHelper::create();
    other->configuration()->setDecimalSeparator(",");
    other->configuration()->setMinimumFractionDigits(3);
    other->configuration()->setMaximumFractionDigits(5);
    using Text = std::function<std::string()>;
    // Each entry is computed when it is called, not when the list is built, so the same text can
    // be asked for again after any other. The position in the list matters, as the checks below
    // use it as an index.
    const std::vector<Text> texts {
        [&] { return m_helper->getFormattedDecimalNumber(DecimalNumber("1234.125"), 0, 2); },
        [&] { return other->getFormattedDecimalNumber(DecimalNumber("1234.125"), 1, 4); },
        [&] { return m_helper->getFormattedScientificDecimalNumber(DecimalNumber("1250"), 1, 1); },
        [&] { return m_helper->getFormattedScientificDecimalNumber(DecimalNumber("0.00005"), 0, 5); },
        [&] {
            return other->getFormattedScientificDecimalNumber(DecimalNumber("0.000000001234"), 4, 4, true);
        },
        [&] { return m_helper->formatDecimalNumber(DecimalNumber("5.2"), 3, false, 9, 9, false); },
        [&] { return other->formatDecimalNumber(DecimalNumber("0.5"), 0, false, 9, 9, true); },
        [&] {
            return m_helper->getConversionResultTextFor(DecimalNumber("2"), "JPY", DecimalNumber("3"), "EUR");
        },
        [&] { return m_helper->numberFromString("1,234.5").description(); },
        [&] { return other->numberFromString("1.234,5").description(); },
        [&] {
            auto counts
                = m_helper->getNumberOfIntegerAndFractionalDigitsInDecimalNumber(DecimalNumber("-10.5"), 3);
            return std::to_string(counts.integerDigits) + "/" + std::to_string(counts.fractionalDigits);
        },
        [&] {
            // The locale is switched inside the entry and put back before it returns, because the
            // other entries expect en_US. The text is kept in a variable so that the switch back
            // can come after the formatting.
            Testing::ScopedLocale::set("de_CH");
            auto text = m_helper->getFormattedDecimalNumber(DecimalNumber("-1234567.5"), 0, 9);
            Testing::ScopedLocale::set("en_US");
            return text;
        },
    };
    std::vector<std::string> forward;
    forward.reserve(texts.size());
    for (const auto& text : texts)
        forward.push_back(text());
    // Fixed texts for the first pass. Without them the comparisons below would also pass if each
    // text were wrong in the same way every time.
    EXPECT_EQ(forward[0], "1,234.12");
    EXPECT_EQ(forward[1], "1.234,125");
    EXPECT_EQ(forward[2], "1.3e3");
    EXPECT_EQ(forward[3], "0.0001");
    EXPECT_EQ(forward[4], "1,234e-9");
    EXPECT_EQ(forward[5], "5.20");
    EXPECT_EQ(forward[6], "0,500");
    EXPECT_EQ(forward[7], "¥2=€3.00");
    EXPECT_EQ(forward[8], "1234.5");
    EXPECT_EQ(forward[9], "1234.5");
    EXPECT_EQ(forward[10], "2/3");
    EXPECT_EQ(forward[11], "-1\u2019234\u2019567.5");
    // Backwards, and each text again after every other one: the same texts.
    for (std::size_t index = texts.size(); index-- > 0;) {
        // The counter is unsigned, so the loop header tests it before lowering it. This way index
        // 0 is still visited and the loop ends there.
        SCOPED_TRACE(index);
        EXPECT_EQ(texts[index](), forward[index]);
        for (std::size_t before = 0; before < texts.size(); ++before) {
            // The text itself is dropped; the call is made only for the settings it may leave
            // behind. With twelve entries this covers all 144 ordered pairs, so each text is
            // checked directly after each other one.
            texts[before]();
            EXPECT_EQ(texts[index](), forward[index]) << "after text " << before;
        }
    }
}

TEST_F(QVCalculatorTextHelperTests, TextsFollowALocaleChange)
{
    // The budget of 20 is far above the eight digits used here, so only separators and grouping
    // can change the texts in this test.
    EXPECT_EQ(typed("1234567.5", 0, 20, 20), "1,234,567.5");
    Testing::ScopedLocale::set("fr_FR"); // the configured "." stays; the grouping is fr_FR's
    EXPECT_EQ(typed("1234567.5", 0, 20, 20), "1\u202f234\u202f567.5");
    // Currency texts follow the locale alone: the amounts have a comma although the configured
    // separator is still ".".
    EXPECT_EQ(m_helper->getConversionResultTextFor(DecimalNumber("1"), "EUR", DecimalNumber("2"), "EUR"),
        "1,00\u00a0€=2,00\u00a0€");
    // Has to be set by hand, since changing the locale leaves the configured separator alone.
    m_helper->configuration()->setDecimalSeparator(",");
    EXPECT_EQ(typed("1234567.5", 0, 20, 20), "1\u202f234\u202f567,5");
    EXPECT_EQ(m_helper->numberFromString("1\u202f234\u202f567,5"), DecimalNumber("1234567.5"));
    Testing::ScopedLocale::set("en_US");
    // The configured "," is now also the grouping character of en_US, so the grouping moves to "."
    // to keep the two apart.
    EXPECT_EQ(typed("1234567.5", 0, 20, 20), "1.234.567,5");
}

TEST_F(QVCalculatorTextHelperTests, TheSharedInstanceAndTheConfigurationItShares)
{
    EXPECT_EQ(QVCalculatorTextHelper::sharedInstance(), QVCalculatorTextHelper::sharedInstance());
    // One configuration object for both helpers: a change reaches both.
    EXPECT_EQ(m_helper->operatorTextHelper()->configuration(), m_helper->configuration());
    // The separator may be any string. The decimal key's label and the number text both read it
    // from the shared object, so they cannot disagree.
    m_helper->configuration()->setDecimalSeparator("'");
    EXPECT_EQ(m_helper->getShortOperatorText(QVCalculatorOperatorTypeDigitDot), "'");
    EXPECT_EQ(typed("1.5", 2, 9, 9), "1'5");
    // A new object reaches both too; null is refused.
    auto replacement = CalculatorTextHelperConfiguration::create();
    m_helper->setConfiguration(replacement);
    EXPECT_EQ(m_helper->configuration(), replacement);
    EXPECT_EQ(m_helper->operatorTextHelper()->configuration(), replacement);
    // Passing null leaves the current object in place, so configuration() can be used without a
    // null check after this call.
    m_helper->setConfiguration(nullptr);
    EXPECT_EQ(m_helper->configuration(), replacement);
    // The replacement was created under en_US and brings its own ".", so the "'" set on the former
    // object no longer shows.
    EXPECT_EQ(typed("1.5", 2, 9, 9), "1.5");

    // The older names give the operator text helper's texts.
    for (std::int64_t value = -1; value <= 71; ++value) {
        // The expected side is asked of the operator text helper instead of written out, so the
        // loop checks that both give the same text for a value, not what that text is.
        auto type = static_cast<QVCalculatorOperatorType>(value);
        auto& operators = *m_helper->operatorTextHelper();
        EXPECT_EQ(m_helper->getEquationTextForOperatorType(type), operators.equationTextFor(type));
        EXPECT_EQ(m_helper->getShortOperatorText(type), operators.shortOperatorTextFor(type));
        EXPECT_EQ(m_helper->getShortOperatorTextBodyOnly(type), operators.shortOperatorTextBodyOnlyFor(type));
        EXPECT_EQ(m_helper->getFullOperatorText(type), operators.fullOperatorTextFor(type));
        EXPECT_EQ(m_helper->getOperatorTextTopLeft(type), operators.operatorTextTopLeftFor(type));
        EXPECT_EQ(m_helper->getOperatorTextTopRight(type), operators.operatorTextTopRightFor(type));
        EXPECT_EQ(m_helper->getOperatorTextBottomRight(type), operators.operatorTextBottomRightFor(type));
    }

    // A formatter made by the helper carries its configuration.
    m_helper->configuration()->setDecimalSeparator(",");
    // The separator is set before the formatter is made. Because it is ",", the formatter also has
    // to report "." for grouping, as in the decimal texts.
    auto formatter = m_helper->createNumberFormatter();
    EXPECT_EQ(formatter.decimalSeparator(), ",");
    EXPECT_EQ(formatter.groupingSeparator(), ".");

    auto found = Foundation::classFromString("QVCalculatorTextHelper");
    ASSERT_TRUE(found);
    EXPECT_TRUE(std::dynamic_pointer_cast<QVCalculatorTextHelper>(found->createInstance()));
}

// A process started under LANG=C, without a locale of its own, writes en_US texts with grouping
// (ICU's own default there would be en_US_POSIX, which has none).
TEST(QVCalculatorTextHelperDeathTest, AProcessUnderLangCStartsInEnglishWithGrouping)
{
    // GoogleTest runs suites whose names end in DeathTest before the others, and this test has no
    // fixture, so no locale has been set by a test of this program when it starts.
    const char* savedLang = std::getenv("LANG");
    // Copied at once, because the pointer from getenv may not survive the setenv below. Afterwards
    // the pointer is only compared with null, to tell an unset variable from an empty one.
    std::string lang = savedLang ? savedLang : "";
    const char* savedLocale = std::getenv("ORVANE_LOCALE");
    std::string locale = savedLocale ? savedLocale : "";
    setenv("LANG", "C", 1);
    // Both variables are changed before the child process starts, which inherits them. With this
    // one gone, it cannot supply a locale in place of LANG.
    unsetenv("ORVANE_LOCALE");
    // The statement runs in a child process, so the locale chosen at start-up there does not
    // affect this one. The exit code carries the answer back: 0 if both the separator and the
    // grouped text are right, 1 otherwise.
    EXPECT_EXIT(
        {
            auto helper = QVCalculatorTextHelper::create();
            bool english = helper->configuration()->decimalSeparator() == "."
                && helper->formatDecimalNumber(DecimalNumber("1234567.5"), 0, false, 20, 20, false)
                    == "1,234,567.5";
            std::exit(english ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // A variable that was unset before is removed again rather than set to an empty string.
    if (savedLang)
        setenv("LANG", lang.c_str(), 1);
    else
        unsetenv("LANG");
    // Needs no other branch, because the variable was already removed above.
    if (savedLocale)
        setenv("ORVANE_LOCALE", locale.c_str(), 1);
}
