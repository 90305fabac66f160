// Words to tokens: the pattern table, the en_US number reader, the scale words.
#include "Platform/Testing/ScopedLocale.h"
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
        { "0.1234567890123456", "0.1234567890123456" }, // every digit
        { "0.00000000000005", "0.00000000000005" },
        { "12345678901234567890123456789012345678", "12345678901234567890123456789012345678" },
        { "123456789012345678901234567890123456789", "?123456789012345678901234567890123456789" }, // 39
        { "1,5", "?1,5" }, // not an en_US number
        { "five", "5" },
        { "Twenty", "20" },
        { "hundred", "scale 100" },
        { "thousand", "scale 1000" },
        { "million", "scale 1000000" },
        { "billion", "scale 1000000000" },
        { "trillion", "scale 1000000000000" },
        { "Hundred", "scale 100" }, // scale words in any case, as number words
        { "THOUSAND", "scale 1000" },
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

// Words are matched without compiling the patterns wherever case folding changes nothing but
// ASCII letters; there the answer is the compiled pattern's.
TEST(EquationTextTokenizerTests, ThePatternsMatchAlikeWithoutCompiling)
{
    auto items = EquationTokenRegexProvider().allItems();
    ASSERT_EQ(items.size(), EquationTokenRegexProvider::itemCount());
    std::vector<std::string> words = { "plus", "PLUS", "Add", "addition", "additions", "+", "++", "➕", "˖",
        "＋", "minus", "MINUS", "subtract", "-", "--", "➖", "−", "－", "times", "TiMeS", "multiply",
        "multiplied", "x", "X", "xx", "*", "×", "✖️", "✖", "✕", "divide", "divided", "/", "÷", "➗", "%",
        "percent", "Percentage", "percents", "0", "5", "12", "1,5", "1.5", "1,000", "1,000,000", "1..5", ".5",
        "5.", "٣", "5a", "square", "Squared", "squares", "squareroot", "SQUAREROOT", "squar", "root",
        "Rooted", "roo", "(", ")", "((", "()", "plusminus", "percent%", "τρία", "五", "🙂", "x✖️", "ı",
        "tımes", "ʀoot", "ｒｏｏｔ", "pluѕ", "×️", std::string("plus\0", 5), std::string("\0plus", 5),
        "\x01", "\x7F", "\xFF", "\xFFplus", "square\xFF", "plus\xFF", "\xC3\x28", "5\xFF", "\xE2\x9E" };
    // Words that need the compiled patterns: case folding changes more than ASCII letters
    // (the long s folds to "s", the Kelvin sign to "k", "ß" to "ss"), or they hold white space.
    const std::vector<std::string> compiledOnly
        = { "a plus", "\u017Fquare", "roo\u212A", "plu\u00DF", "per cent", "per\tcent", "plus\n", "plus\r\n",
              "plus\u2028", "\u03A3IGMA", "\u01C5", "\u00A0", "\u0130" };
    for (const auto& word : compiledOnly) {
        words.push_back(word);
        EXPECT_FALSE(EquationTokenRegexProvider::foldedForMatching(word)) << word;
    }
    std::vector<std::string> untold;
    for (const auto& word : words) {
        SCOPED_TRACE(word);
        auto folded = EquationTokenRegexProvider::foldedForMatching(word);
        if (!folded) {
            untold.push_back(word);
            continue;
        }
        for (std::size_t index = 0; index < items.size(); ++index) {
            EXPECT_EQ(EquationTokenRegexProvider::token(index), items[index].token);
            EXPECT_EQ(EquationTokenRegexProvider::matchesFolded(index, *folded),
                items[index].regex->firstMatch(word, true).has_value())
                << items[index].regex->pattern();
        }
    }
    EXPECT_EQ(untold, compiledOnly);
    // A word that needs them still gets their answer.
    EquationTextTokenizer tokenizer;
    EXPECT_EQ(tokenOf(tokenizer, "\u017Fquare"), "square");
    EXPECT_EQ(tokenOf(tokenizer, "per\tcent"), "percent");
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
        { "123", "123" }, { "1,234.5", "1234.5" }, { "-42", "-42" },
        { "one hundred twenty three", "123" }, // lenient: not the prefix 120
        { "two hundred twenty five", "225" }, { "ninety nine", "99" }, { "FIVE", "5" }, // read lower-cased
        { "twenty-five", "25" }, { "minus five hundred", "-500" }, { "-five", "" }, // strict: never +5
        { "five!", "" }, { "hundred", "" }, // a bare scale word is no number
        { "plus", "" }, { "5abc", "" }, { "", "" }, { "1.00000000000005", "1.00000000000005" }, // every digit
        { "-1.00000000000005", "-1.00000000000005" },
        { "one point six two three six", "1.6236" }, // the digits said, not a double's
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
    Testing::ScopedLocale locale("de_DE");
    StringToNumberParser parser(Foundation::Locale("en_US"));
    EXPECT_EQ(parser.parse({ "1,234.5" }).number, DecimalNumber("1234.5"));
    EXPECT_EQ(parser.spelledOut(DecimalNumber(1234)), "one thousand two hundred thirty-four");
    EXPECT_EQ(parser.spelledOut(DecimalNumber(-500)), "minus five hundred");
}

TEST(StringToNumberParserTests, VeryLongTextsAreNeverSpelledOutNumbers)
{
    StringToNumberParser parser(Foundation::Locale("en_US"));
    std::string words;
    while (words.size() <= StringToNumberParser::maximumSpelledOutLength)
        words += "one ";
    EXPECT_FALSE(parser.parse({ words }).number);
    // Digits of any length are still read, as far as a decimal holds them exactly.
    EXPECT_EQ(parser.parse({ "1" + std::string(150, '0') }).number, DecimalNumber("1e150"));
    EXPECT_FALSE(parser.parse({ std::string(160, '1') }).number); // more than 38 digits
    EXPECT_FALSE(parser.parse({ std::string(300, '1') }).number);
    // The longest numerals a decimal holds are read, exactly.
    const std::string tiny = "0." + std::string(127, '0') + "1"; // 10^-128
    EXPECT_EQ(parser.parse({ tiny }).number, DecimalNumber("1e-128"));
    EXPECT_FALSE(parser.parse({ "0." + std::string(128, '0') + "1" }).number); // 10^-129
    std::string grouped = "1";
    for (int group = 0; group < 54; ++group)
        grouped += ",000"; // 10^162 with its separators
    EXPECT_TRUE(parser.parse({ grouped }).number);
    // Numerals are read by a walk over their digits, at any length: a megabyte of digits never
    // reaches ICU's reader.
    const std::string zeros = std::string(StringToNumberParser::maximumNumeralLength, '0') + "5";
    EXPECT_EQ(parser.parse({ zeros }).number, DecimalNumber(5));
    EXPECT_FALSE(parser.parse({ std::string(1 << 20, '9') }).number);
    EXPECT_EQ(parser.numeralProblem(std::string(1 << 20, '9')), "outside the decimal's range");
}

} // namespace
