// The own reader and writer of English number words against ICU's spell-out rules: wherever the
// own one answers, it answers as ICU's readers (strict on the joined words, then lenient) would.
#include "Platform/Foundation/DecimalNumber.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/NumberFormatter.h"
#include "TextToEquation/Tokens/SpelledOutNumbers.h"
#include "TextToEquation/Tokens/StringToNumberParser.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <unicode/rbnf.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

using namespace Abacor;
using Foundation::DecimalNumber;

namespace {

// ICU's spell-out writer, as the reader had it before it wrote English itself.
std::string icuWords(const std::string& decimalText)
{
    static const Foundation::NumberFormatter writer = [] {
        Foundation::NumberFormatter formatter;
        formatter.setLocale(Foundation::Locale("en_US"));
        formatter.setNumberStyle(Foundation::NumberFormatter::Style::spellOut);
        return formatter;
    }();
    return writer.string(decimalText).value_or("<none>");
}

std::string describeValue(const std::optional<std::string>& value)
{
    return value ? *value : "<none>";
}

std::string replacedHyphens(std::string text)
{
    std::replace(text.begin(), text.end(), '-', ' ');
    return text;
}

// Whole numbers of every size the own writer knows, a few of each shape.
std::vector<std::string> sampleValues()
{
    std::vector<std::string> values;
    for (int value = 0; value <= 1010; ++value)
        values.push_back(std::to_string(value));
    std::mt19937_64 random(48);
    for (int index = 0; index < 400; ++index) {
        std::int64_t value = 0;
        // Groups of three digits, many of them zero, up to hundreds of trillions.
        int groups = 1 + static_cast<int>(random() % 5);
        for (int group = 0; group < groups; ++group)
            value = value * 1000 + (random() % 3 == 0 ? 0 : static_cast<std::int64_t>(random() % 1000));
        if (random() % 3 == 0)
            value = -value;
        values.push_back(std::to_string(value));
    }
    for (const char* value : { "999999999999999", "-999999999999999", "1000000", "1000000000", "1000000000000",
             "1001001001001", "100000000000000", "-1" })
        values.push_back(value);
    return values;
}

TEST(SpelledOutNumbersTests, TheWordListIsTheWordsOfICUsRules)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::RuleBasedNumberFormat format(icu::URBNF_SPELLOUT, icu::Locale("en_US"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    std::string rules;
    format.getRules().toLower().toUTF8String(rules);
    std::set<std::string> fromRules;
    const auto* bytes = reinterpret_cast<const uint8_t*>(rules.data());
    auto length = static_cast<int32_t>(rules.size());
    int32_t start = -1;
    for (int32_t position = 0; position <= length;) {
        int32_t here = position;
        UChar32 scalar = -1;
        if (position < length)
            U8_NEXT(bytes, position, length, scalar);
        else
            ++position;
        bool letter = scalar >= 0 && u_hasBinaryProperty(scalar, UCHAR_ALPHABETIC);
        if (letter && start < 0)
            start = here;
        if (!letter && start >= 0) {
            fromRules.insert(rules.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(here - start)));
            start = -1;
        }
    }
    auto own = SpelledOutNumbers::ruleWords();
    EXPECT_EQ(std::set<std::string>(own.begin(), own.end()), fromRules);
}

TEST(SpelledOutNumbersTests, WritesWholeNumbersAsICUWritesThem)
{
    for (const auto& value : sampleValues()) {
        SCOPED_TRACE(value);
        auto own = SpelledOutNumbers::write(value);
        ASSERT_TRUE(own);
        EXPECT_EQ(*own, icuWords(value));
    }
    // Fractions, quadrillions, a negative zero and texts that are no plain decimal are ICU's.
    for (const char* text : { "1.5", "-0", "1000000000000000", "007", "1e5", "", "-", "NaN" })
        EXPECT_FALSE(SpelledOutNumbers::write(text)) << text;
}

TEST(SpelledOutNumbersTests, ReadsWhereverItAnswersAsICUsReadersRead)
{
    StringToNumberParser parser(Foundation::Locale("en_US"));
    // Texts the own reader must answer: they are what sentences ask for.
    std::vector<std::string> answered;
    for (const auto& value : sampleValues()) {
        std::string words = icuWords(value);
        answered.push_back(words);
        answered.push_back(replacedHyphens(words));
    }
    for (const char* text : { "", "hundred", "thousand", "million", "billion", "trillion", "quadrillion",
             "point", "and", "minus", "a", "o", "hundred twenty three", "hundred twenty-three",
             "thousand five hundred", "hundred thousand million billion trillion", "hundred hundred",
             "hundred and five", "million point five", "  two   hundred  ", "twenty three", "ninety nine",
             "two hundred twenty five", "minus five hundred", "five million two", "twenty-five thousand",
             "nine hundred ninety-nine trillion nine hundred ninety-nine billion", "^", "**", "=", ",", "//",
             "-×÷", "−−−", "√", "🙂", "👍🏽", "\xff\xfe", "  " })
        answered.push_back(text);
    // Texts it may leave to ICU; where it answers them, it must answer alike.
    std::vector<std::string> compared = { "nineteen hundred", "one hundred and five", "one hundred and twenty three",
        "a hundred", "one point five", "one point five million", "zero point five million",
        "two point five thousand three hundred", "two hundred zero point five", "fifth", "first", "second",
        "-five", "-fifth", "five-", "twenty-", "-twenty", "five-hundred", "twenty three-four", "twenty-three four",
        "twenty  -three", "twenty - three", "minus zero", "minus minus five", "zero zero", "zero one", "one one",
        "twenty twenty", "twenty ten", "ten hundred", "twenty hundred", "nineteen eighty four", "ten twenty",
        "one thousand thousand", "one million thousand", "thousand million", "one thousand two million",
        "two hundred hundred", "one hundred one hundred", "one hundred zero", "one thousand zero",
        "one quadrillion", "two hundred quadrillion five", "quadrillion", "infinity", "infinite", "nan",
        "not a number", "oh five", "one oh five", "twenty and three", "and five", "five and", "point five",
        "one two three", "eleven hundred", "twelve hundred thirty four", "minus", "minus and", "one -five",
        "twenty-three-four", "one hundred twenty three", "twenty-five", "one  hundred", " one", "one ",
        "∞", "-∞", "5", "five5", "1,2,3,4", "5..3", "five!", "?", "$", "&", "%%", "++++" };
    // Texts led by a scale word, a sample of every two- and three-word one.
    const std::vector<std::string> vocabulary = { "zero", "one", "five", "nine", "ten", "thirteen", "twenty",
        "ninety", "hundred", "thousand", "million", "billion", "trillion", "quadrillion", "minus", "and", "point" };
    const std::vector<std::string> scales = { "hundred", "thousand", "million", "billion", "trillion", "quadrillion" };
    std::mt19937 random(8);
    for (int index = 0; index < 60; ++index) {
        std::string text = scales[random() % scales.size()] + " " + vocabulary[random() % vocabulary.size()];
        if (index % 2 == 1)
            text += " " + vocabulary[random() % vocabulary.size()];
        answered.push_back(text);
    }

    for (const auto& text : answered) {
        SCOPED_TRACE("'" + text + "'");
        auto own = SpelledOutNumbers::read(text);
        ASSERT_TRUE(own);
        auto icu = parser.icuWordsReading(text);
        EXPECT_EQ(describeValue(own->value), icu ? icu->description() : "<none>");
    }
    std::size_t ownAnswers = 0;
    for (const auto& text : compared) {
        SCOPED_TRACE("'" + text + "'");
        auto own = SpelledOutNumbers::read(text);
        if (!own)
            continue;
        ++ownAnswers;
        auto icu = parser.icuWordsReading(text);
        EXPECT_EQ(describeValue(own->value), icu ? icu->description() : "<none>");
    }
    EXPECT_GT(ownAnswers, 10u);
}

// The parser does not ask ICU's decimal reader about texts without a digit, infinity sign or "nan".
TEST(SpelledOutNumbersTests, ICUReadsNoNumeralWithoutADigit)
{
    Foundation::NumberFormatter decimal;
    decimal.setLocale(Foundation::Locale("en_US"));
    decimal.setNumberStyle(Foundation::NumberFormatter::Style::decimal);
    for (const char* text : { "five", "hundred", "minus", "e", "E", "-", "+", ".", ",", "%", "‰", "-.", ",,", "(", "$",
             "€", "infinity", "Infinity", "INF", "inf", "-inf", "twenty-five", "one point five", "√", "−", "🙂", " ", "\xff" })
        EXPECT_FALSE(decimal.number(text)) << text;
    // What it does read without a digit, the parser still asks it about.
    EXPECT_TRUE(decimal.number("NaN"));
}

TEST(SpelledOutNumbersTests, TheParserReadsAndWritesWordsAsBefore)
{
    StringToNumberParser parser(Foundation::Locale("en_US"));
    const struct Case {
        const char* text;
        const char* value; // "" for none
    } cases[] = {
        { "Two Hundred Twenty Three", "223" },
        { "NINETY NINE", "99" },
        { "hundred", "" },
        { "one hundred and five", "105" }, // ICU's lenient reader
        { "nineteen hundred", "1900" }, // ICU's, as a year
        { "one point five", "1.5" },
        { "minus one trillion two", "-1000000000002" },
        { "-five", "" },
        { "NaN", "NaN" },
        { "5", "5" },
        { "٣", "3" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        auto number = parser.parse({ test.text }).number;
        EXPECT_EQ(number ? number->description() : std::string(), test.value);
    }
    EXPECT_EQ(parser.spelledOut(DecimalNumber(-1234)), "minus one thousand two hundred thirty-four");
    EXPECT_EQ(parser.spelledOut(DecimalNumber("2.5")), "two point five");
}

} // namespace
