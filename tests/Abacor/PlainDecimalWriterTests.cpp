// The plain decimal writer against ICU's own texts: in every locale ICU knows, the helper's decimal
// texts (written by the writer where the locale allows) read exactly as a decimal formatter set up
// the same way writes them.
#include "Abacor/Text/PlainDecimalWriter.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"

#include <gtest/gtest.h>
#include <string>
#include <unicode/uloc.h>
#include <vector>

using namespace Abacor;
using Foundation::DecimalNumber;
using Foundation::NumberFormatter;

namespace {

struct Sample {
    const char* number;
    std::int64_t minimum;
    std::int64_t maximum;
};

// Signs, zeros, values that round to zero or carry into a new digit, 15 to 17 digits, long integers
// and long fractions, with the fraction digits the texts ask for.
const Sample samples[] = {
    { "0", 0, 0 },
    { "0", 2, 2 },
    { "0", 0, 16 },
    { "-0.0004", 0, 3 },
    { "-0.0004", 2, 3 },
    { "0.0005", 0, 3 },
    { "0.0015", 0, 3 },
    { "0.0025", 0, 3 },
    { "-0.5", 0, 0 },
    { "-1.5", 0, 0 },
    { "2.5", 0, 0 },
    { "7", 0, 16 },
    { "-7", 3, 16 },
    { "10", 0, 0 },
    { "1000", 0, 0 },
    { "-1000", 0, 0 },
    { "12345", 0, 0 },
    { "123456", 1, 1 },
    { "1234567.891", 0, 16 },
    { "-1234567.891", 0, 2 },
    { "999.9995", 0, 3 },
    { "-999999.95", 0, 1 },
    { "100.050", 0, 16 },
    { "0.000000001234", 0, 16 },
    { "0.000000001234", 0, 10 },
    { "123456789012345", 0, 16 },
    { "1234567890123456", 0, 16 },
    { "12345678901234567", 0, 16 },
    { "-99999999999999999", 0, 16 },
    { "0.123456789012345", 0, 16 },
    { "0.1234567890123456", 0, 16 },
    { "0.12345678901234567", 0, 16 },
    { "-1234567890.1234567", 0, 6 },
    { "9999999999999999.5", 0, 0 },
    { "123456789012345678901234567890.12", 0, 20 },
    { "-98765432109876543210987654321098765400000000000000000", 0, 0 },
    { "0.00000000000000000000000000000000000001", 0, 40 },
    { "5.25", 0, 2000 }, // more than ICU shows
    { "5", 1500, 2000 },
};

std::vector<std::string> everyLocale()
{
    std::vector<std::string> locales;
    locales.reserve(static_cast<std::size_t>(uloc_countAvailable()));
    for (int32_t index = 0; index < uloc_countAvailable(); ++index)
        locales.emplace_back(uloc_getAvailable(index));
    return locales;
}

// ICU's text of a sample, from a decimal formatter the helper's way (its configuration).
std::string formatterText(NumberFormatter& formatter, const Sample& sample)
{
    formatter.setMaximumFractionDigits(sample.maximum);
    formatter.setMinimumFractionDigits(std::min(sample.minimum, sample.maximum));
    return formatter.string(DecimalNumber(sample.number).description()).value_or("<none>");
}

class PlainDecimalWriterTests : public testing::Test {
private:
    Testing::ScopedLocale m_locale { "en_US" };
};

} // namespace

TEST_F(PlainDecimalWriterTests, TheHelpersDecimalTextsAreICUsInEveryLocale)
{
    // The locale's own separators, and a configured one that differs from the locale's.
    const char* separators[] = { nullptr, ",", "." };
    std::size_t written = 0;
    for (const auto& identifier : everyLocale()) {
        for (const char* separator : separators) {
            SCOPED_TRACE(identifier + " " + (separator ? separator : "(locale)"));
            Testing::ScopedLocale::set(identifier);
            auto helper = QVCalculatorTextHelper::create();
            if (separator)
                helper->configuration()->setDecimalSeparator(separator);
            NumberFormatter formatter = helper->createNumberFormatter();
            formatter.setNumberStyle(NumberFormatter::Style::decimal);
            auto writer = PlainDecimalWriter::learn(formatter);
            std::string reused = "a longer text than the samples' that written texts replace";
            for (const auto& sample : samples) {
                SCOPED_TRACE(std::string(sample.number) + " " + std::to_string(sample.minimum) + "..."
                    + std::to_string(sample.maximum));
                const std::string expected = formatterText(formatter, sample);
                EXPECT_EQ(helper->getFormattedDecimalNumber(
                              DecimalNumber(sample.number), sample.minimum, sample.maximum),
                    expected);
                if (!writer)
                    continue;
                const DecimalNumber number(sample.number);
                const std::int64_t minimum = std::min(sample.minimum, sample.maximum);
                auto text = writer->write(number, minimum, sample.maximum);
                if (text) {
                    EXPECT_EQ(*text, expected);
                    ++written;
                }
                // Over the previous sample's text: the same answer, or that text left as it was.
                const std::string before = reused;
                const bool wrote
                    = writer->write(number, MantissaDigits(number), minimum, sample.maximum, reused);
                EXPECT_EQ(wrote, text.has_value());
                EXPECT_EQ(reused, wrote ? expected : before);
            }
        }
    }
    // Most locales write ASCII digits: the writer serves them.
    EXPECT_GT(written, everyLocale().size() * std::size(samples));
}

TEST_F(PlainDecimalWriterTests, LocalesWithOtherDigitsOrGroupingKeepTheFormatter)
{
    struct Case {
        const char* locale;
        bool learned;
    };
    const Case cases[] = {
        { "en_US", true },
        { "de_DE", true },
        { "de_CH", true }, // U+2019 between groups
        { "fr_FR", true }, // U+202F between groups
        { "en_IN", true }, // 12,34,567
        { "es_ES", true }, // no separator in four-digit integers
        { "sv_SE", true }, // U+2212 for minus
        { "he_IL", true }, // a direction mark before the minus
        { "ar_EG", false }, // Arabic-Indic digits
        { "fa_IR", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        Testing::ScopedLocale::set(c.locale);
        auto helper = QVCalculatorTextHelper::create();
        NumberFormatter formatter = helper->createNumberFormatter();
        formatter.setNumberStyle(NumberFormatter::Style::decimal);
        EXPECT_EQ(PlainDecimalWriter::learn(formatter).has_value(), c.learned);
    }
}

TEST_F(PlainDecimalWriterTests, TypedTextsKeepTheirTrailingSeparatorAndZeros)
{
    struct Case {
        const char* locale;
        const char* number;
        std::int64_t position; // 1: a separator typed, k + 1: k fraction digits typed
        bool minusSign;
        const char* expected;
    };
    const Case cases[] = {
        { "en_US", "1234", 1, false, "1,234." },
        { "de_DE", "1234", 1, false, "1.234," },
        { "en_US", "5", 3, false, "5.00" },
        { "de_CH", "-1234567.5", 3, true, "-1\u2019234\u2019567.50" },
        { "sv_SE", "-12345.1", 2, true, "\u221212\u00a0345,1" },
        { "en_US", "0", 1, true, "-0." },
        { "en_US", "123456789012345", 0, false, "123,456,789,012,345" },
        { "en_US", "0.1234567890123456", 17, false, "0.1234567890123456" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.number);
        Testing::ScopedLocale::set(c.locale);
        auto helper = QVCalculatorTextHelper::create();
        EXPECT_EQ(
            helper->formatDecimalNumber(DecimalNumber(c.number), c.position, c.minusSign, 20, 20, false),
            c.expected);
    }
}
