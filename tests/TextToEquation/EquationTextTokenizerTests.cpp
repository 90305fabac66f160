// Words to tokens: the pattern table, the en_US number reader, the scale words.
#include "TextToEquation/Tokens/EquationTextTokenizer.h"
#include "TextToEquation/Tokens/EquationTokenRegexProvider.h"
#include "TextToEquation/Tokens/StringToNumberParser.h"
#include "TextToEquationTestSupport.h"

#include <gtest/gtest.h>

using namespace Abacor;
using Foundation::DecimalNumber;
using TextToEquationTesting::describe;

namespace {

std::string tokenOf(EquationTextTokenizer& tokenizer, const std::string& word)
{
    return describe(tokenizer.tokenize({ { word } }).tokens);
}

TEST(EquationTextTokenizerTests, EachWordBecomesOneToken)
{
    const struct Case {
        const char* word;
        const char* token;
    } cases[] = {
        { "plus", "addition" },
        { "PLUS", "addition" }, // the patterns are case-insensitive
        { "add", "addition" },
        { "+", "addition" },
        { "➕", "addition" },
        { "˖", "addition" },
        { "＋", "addition" },
        { "minus", "mergeable subtraction" },
        { "-", "mergeable subtraction" },
        { "−", "mergeable subtraction" },
        { "－", "mergeable subtraction" },
        { "➖", "mergeable subtraction" },
        { "times", "multiplication" },
        { "Times", "multiplication" },
        { "X", "multiplication" },
        { "×", "multiplication" },
        { "✖️", "multiplication" },
        { "✕", "multiplication" },
        { "*", "multiplication" }, // the keyboard's sign
        { "**", "?**" },
        { "divided", "division" },
        { "/", "division" },
        { "÷", "division" },
        { "➗", "division" },
        { "%", "percent" },
        { "percent", "percent" },
        { "Percentage", "percent" },
        { "square", "square" },
        { "squared", "square" },
        { "squares", "square" }, // the square pattern has no end anchor
        { "squareroot", "square root" }, // written as one word it is the square root
        { "SquareRoot", "square root" },
        { "root", "mergeable root" },
        { "rooted", "mergeable root" },
        { "5", "5" },
        { "2.5", "2.5" },
        { "1,000", "1000" },
        { "1,000,000", "1000000" }, // no pattern, but the decimal reader of en_US reads it
        { "-3", "-3" },
        { "-0", "0" },
        { "0.1234567890123456", "0.1234567890123" }, // 13 fraction digits
        { "0.00000000000005", "0.0000000000001" }, // halves away from zero
        { "five", "5" },
        { "Twenty", "20" },
        { "hundred", "scale 100" },
        { "thousand", "scale 1000" },
        { "million", "scale 1000000" },
        { "billion", "scale 1000000000" },
        { "trillion", "scale 1000000000000" },
        { "Hundred", "?Hundred" }, // the scale table is case-sensitive
        { "5abc", "?5abc" }, // the whole word must be a number
        { "-five", "?-five" }, // read strictly: no sign is lost
        { "what", "?what" },
        { "=", "?=" },
        { "(", "open parenthesis" },
        { ")", "close parenthesis" },
        { "point", "?point" }, // made a decimal point by the merger
        { "", "?" },
    };
    EquationTextTokenizer tokenizer;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.word);
        EXPECT_EQ(tokenOf(tokenizer, test.word), test.token);
    }
}

TEST(EquationTextTokenizerTests, TokensKeepTheirWordAsInputAndOperatorsHaveNoValue)
{
    EquationTextTokenizer tokenizer;
    auto result = tokenizer.tokenize({ { "Five", "PLUS", "hundred", "zzz" } });
    ASSERT_EQ(result.tokens.size(), 4u);
    EXPECT_EQ(result.input.words.size(), 4u);
    EXPECT_EQ(result.tokens[0], EquationToken(EquationToken::Item::number(), "Five", DecimalNumber(5)));
    EXPECT_EQ(result.tokens[1],
        EquationToken(EquationToken::Item::binaryOperator(EquationToken::OperatorToken::addition), "PLUS"));
    EXPECT_EQ(
        result.tokens[2], EquationToken(EquationToken::Item::numberScale(), "hundred", DecimalNumber(100)));
    EXPECT_EQ(result.tokens[3], EquationToken(EquationToken::Item::unknown(), "zzz"));
    EXPECT_EQ(result.tokens[1].debugDescription(), "Item: addition, input: PLUS");
}

TEST(EquationTextTokenizerTests, ThePatternTableHasItsPatternsInOrder)
{
    auto items = EquationTokenRegexProvider().allItems();
    ASSERT_EQ(items.size(), 10u);
    const char* expected[] = { "addition", "subtraction", "multiplication", "division", "percent", "number",
        "square", "root", "open parenthesis", "close parenthesis" };
    for (std::size_t index = 0; index < items.size(); ++index)
        EXPECT_EQ(items[index].token.debugDescription(), expected[index]);
    EXPECT_TRUE(items[1].token.isMergeableOperator());
    // "$" also matches before a final newline; words never end with one, as they are trimmed.
    EXPECT_TRUE(items[0].regex->firstMatch("plus", true));
    EXPECT_FALSE(items[0].regex->firstMatch("plusminus", true));
    EXPECT_FALSE(items[0].regex->firstMatch("a plus", true));
}

TEST(EquationTextTokenizerTests, LogsHowEachWordWasRead)
{
    auto writer = std::make_shared<TextToEquationTesting::RecordingWriter>();
    EquationTextTokenizer tokenizer(TextToEquationTesting::recordingLog(writer));
    tokenizer.tokenize({ { "plus", "7", "hundred", "zzz", "twenty" } });
    std::vector<std::string> expected {
        "debug: Parsed plus into addition",
        "debug: Parsed 7 as number value to 7",
        "debug: Parsed 7 into number with number value: 7",
        "debug: Could not parse hundred to a number",
        "debug: Parsed hundred into number scale",
        "debug: Could not parse zzz to a number",
        "warning: Could not parse word `zzz` to token",
        "debug: Parsed twenty as spell out value to 20",
        "debug: Parsed twenty into number with number value: 20",
    };
    EXPECT_EQ(writer->lines, expected);
    // A second reading of the same words (now remembered) logs the same lines.
    writer->lines.clear();
    tokenizer.tokenize({ { "plus", "7", "hundred", "zzz", "twenty" } });
    EXPECT_EQ(writer->lines, expected);
}

TEST(StringToNumberParserTests, ReadsDigitsAndEnglishWordsAsWholeTexts)
{
    const struct Case {
        const char* text;
        const char* value; // "" for none
    } cases[] = {
        { "123", "123" },
        { "1,234.5", "1234.5" },
        { "-42", "-42" },
        { "one hundred twenty three", "123" }, // lenient: not the prefix 120
        { "two hundred twenty five", "225" },
        { "ninety nine", "99" },
        { "FIVE", "5" }, // read lower-cased
        { "twenty-five", "25" },
        { "minus five hundred", "-500" },
        { "-five", "" }, // strict: never +5
        { "five!", "" },
        { "hundred", "" }, // a bare scale word is no number
        { "plus", "" },
        { "5abc", "" },
        { "", "" },
        { "1.00000000000005", "1.0000000000001" },
        { "-1.00000000000005", "-1.0000000000001" },
    };
    StringToNumberParser parser(Foundation::Locale("en_US"));
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        auto number = parser.parse({ test.text }).number;
        EXPECT_EQ(number ? number->description() : std::string(), test.value);
    }
}

TEST(StringToNumberParserTests, TheCurrentLocaleDoesNotChangeAnEnUSReader)
{
    auto previous = Foundation::Locale::current();
    Foundation::Locale::setCurrent(Foundation::Locale("de_DE"));
    StringToNumberParser parser(Foundation::Locale("en_US"));
    EXPECT_EQ(parser.parse({ "1,234.5" }).number, DecimalNumber("1234.5"));
    EXPECT_EQ(parser.spelledOut(DecimalNumber(1234)), "one thousand two hundred thirty-four");
    EXPECT_EQ(parser.spelledOut(DecimalNumber(-500)), "minus five hundred");
    Foundation::Locale::setCurrent(previous);
}

TEST(StringToNumberParserTests, VeryLongTextsAreNeverSpelledOutNumbers)
{
    StringToNumberParser parser(Foundation::Locale("en_US"));
    std::string words;
    while (words.size() <= StringToNumberParser::maximumSpelledOutLength)
        words += "one ";
    EXPECT_FALSE(parser.parse({ words }).number);
    // Digits of any length are still read, as far as a decimal holds them.
    EXPECT_EQ(parser.parse({ std::string(160, '1') }).number.has_value(), true);
    EXPECT_EQ(parser.parse({ std::string(300, '1') }).number.has_value(), false);
}

} // namespace
