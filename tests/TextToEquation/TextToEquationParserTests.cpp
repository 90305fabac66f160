// Texts replayed into the real engine, as key presses.
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"
#include "TextToEquation/Parser/TextToEquationParser.h"
#include "TextToEquationTestSupport.h"
#include "tests/Abacor/EngineTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace Abacor;
using Foundation::DecimalNumber;
using TextToEquationTesting::describe;

namespace {

class TextToEquationParserTests : public testing::Test {
protected:
    void SetUp() override
    {
        m_engine = QVAbacor::create();
        m_delegate = std::make_shared<EngineTesting::RecordingDelegate>();
        m_engine->setDelegate(m_delegate);
    }

    TextToEquationParser::Result parse(const std::string& text, bool isFinalInput = false)
    {
        return m_parser.parse({ text, m_engine }, { .isFinalInput = isFinalInput });
    }
    std::string current() const { return describe(m_engine->engineState()->currentEquation()->items()); }

    EngineTesting::EngineEnvironment m_environment;
    std::shared_ptr<QVAbacor> m_engine;
    std::shared_ptr<EngineTesting::RecordingDelegate> m_delegate;
    TextToEquationParser m_parser;
};

TEST_F(TextToEquationParserTests, TextsBecomeTheEnginesNewEquation)
{
    const struct Case {
        const char* text;
        bool isFinalInput;
        const char* items;
    } cases[] = {
        { "two hundred times 4", false, "200 x 4" }, { "what is two hundred times 4", true, "200 x 4" },
        { "5 plus", false, "5 +" },
        { "5 plus", true, "5" }, // a complete text loses its trailing binary operator
        { "10 percent", false, "10 %" }, { "10 per cent", false, "10 %" },
        { "10 Per cent", false, "10 %" }, // "per cent" in any case
        { "9 squared", false, "9 sq" },
        { "0 5", false, "5" }, // an equation holding only 0 counts as empty: 5 replaces it
        { "twenty five divided by 5", false, "25 / 5" }, { "1,000,000 minus 1", false, "1000000 - 1" },
        { "minus 2.5 times 4", false, "-2.5 x 4" }, { "5 ✖️ 3 ➖ 2 ➗ 4", false, "5 x 3 - 2 / 4" },
        { "٣ plus ٤", false, "3 + 4" }, // Arabic-Indic digits are read as digits
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        auto result = parse(test.text, test.isFinalInput);
        ASSERT_TRUE(result.equation);
        EXPECT_EQ(result.equation, m_engine->engineState()->currentEquation());
        EXPECT_EQ(describe(result.equation->items()), test.items);
        EXPECT_EQ(result.input.string, test.text); // as given, not cleaned
        EXPECT_EQ(result.input.abacor, m_engine);
    }
}

// What a user types or says, and what the engine then calculates on "=": never another number
// than the text states. "nothing" is a text that gives no equation.
TEST_F(TextToEquationParserTests, SentencesCalculateWhatTheySay)
{
    const struct Case {
        const char* text;
        const char* items;
        const char* result;
    } cases[] = {
        // Scale words after a decimal, and decimals said in words.
        { "1.5 million", "1500000", "1500000" },
        { "2.5 thousand 300", "2800", "2800" },
        { "1.5 million 2.5 thousand", "1502500", "1502500" },
        { "one point five million", "1500000", "1500000" },
        { "point five million", "500000", "500000" },
        { "hundred thousand", "100000", "100000" }, // the spell-out reader needs a number first
        { "three point five plus one", "3.5 + 1", "4.5" },
        { "three point one four", "3.14", "3.14" },
        { "twenty five point five", "25.5", "25.5" },
        { "two hundred point five", "200.5", "200.5" },
        { "minus three point five times 2", "-3.5 x 2", "-7" },
        { "5 point 25 plus 1", "5.25 + 1", "6.25" },
        { "point", "nothing", "" }, // no digits after it: an unknown word
        // Hyphenated number words read as their spaced form.
        { "twenty-five plus five", "25 + 5", "30" },
        { "twenty five plus five", "25 + 5", "30" },
        { "Ninety-Nine minus 9", "99 - 9", "90" },
        { "twenty-fifth", "20", "20" }, // no units word after the hyphen: as before
        // The keyboard's operators.
        { "5 * 3", "5 x 3", "15" },
        { "5*3", "5 x 3", "15" },
        { "6/3", "6 / 3", "2" },
        { "10%+5", "10 % + 5", "5.1" },
        { "5--3", "5 - -3", "8" },
        // Parentheses as the engine's parenthesis keys, products written with the multiplication key.
        { "(5+3)*2", "( 5 + 3 ) x 2", "16" },
        { "((2+3)*2)", "( ( 2 + 3 ) x 2 )", "10" },
        { "(5+3)/2", "( 5 + 3 ) / 2", "4" },
        { "(5+3)-2", "( 5 + 3 ) - 2", "6" },
        { "2(3+4)", "2 x ( 3 + 4 )", "14" },
        { "(1+2)(3+4)", "( 1 + 2 ) x ( 3 + 4 )", "21" },
        { "(5+3)2", "( 5 + 3 ) x 2", "16" },
        { "-(3+2)", "-1 x ( 3 + 2 )", "-5" },
        { "5 times minus (3)", "5 x -1 x ( 3 )", "-15" },
        { "( minus 5 + 3)", "( -5 + 3 )", "-2" },
        // "=" ends the calculation.
        { "5+3=8", "5 + 3", "8" },
        { "five plus three equals eight", "5 + 3", "8" },
        { "=5+3", "5 + 3", "8" },
        { "5+3=", "5 + 3", "8" },
        // A symbol that cannot stand between two numbers: nothing to calculate, never 53.
        { "5 & 3", "nothing", "" },
        { "5&3", "nothing", "" },
        { "5 ^ 2", "nothing", "" },
        { "5 ** 2", "nothing", "" },
        { "5 // 2", "nothing", "" },
        { "5 , 3", "nothing", "" },
        { "(5) ^ (2)", "nothing", "" },
        // Symbols elsewhere, and unknown words, are dropped as before; between two numbers words
        // leave nothing to calculate, as symbols do (never 53).
        { "what is 5?", "5", "5" },
        { "$5 plus $3", "5 + 3", "8" },
        { "5 apples 3", "nothing", "" },
        // A spoken function applies to the number (or bracket) right after it, whatever follows.
        { "square root of square root of 16", "16 sqrt sqrt", "2" },
        { "square root of 144 plus 1", "144 sqrt + 1", "13" },
        { "square root of 9 squared", "9 sqrt sq", "9" },
        { "5 plus square root of 9", "5 + 9 sqrt", "8" },
        { "square root of (4 + 5) times 2", "( 4 + 5 ) sqrt x 2", "6" },
        { "square root of (9 + 7", "( 9 + 7 ) sqrt", "4" },
        { "16 square root", "16 sqrt", "4" },
        // A minus said as a sign before the function is -1 times its value; one right after it
        // signs its number.
        { "minus square root of 9", "-1 x 9 sqrt", "-3" },
        { "minus square root of 9 plus 1", "-1 x 9 sqrt + 1", "-2" },
        { "5 minus square root of 9", "5 - 9 sqrt", "2" },
        { "5 times minus square root of 9", "5 x -1 x 9 sqrt", "-15" },
        { "minus minus square root of 9", "-1 x 9 sqrt", "-3" },
        { "(minus square root of 9)", "( -1 x 9 sqrt )", "-3" },
        { "minus square root of (4 + 5)", "-1 x ( 4 + 5 ) sqrt", "-3" },
        { "minus percent 50", "-1 x 50 %", "-0.5" },
        { "percent of minus 50", "-50 %", "-0.5" },
        // A minus said before a number is its sign, as the sign key makes it ("2 neg sq"): (-2)².
        { "minus two squared", "-2 sq", "4" },
        { "minus 5", "-5", "-5" },
        // Numbers that cannot all be placed: never joined across dropped words, never dropped.
        { "two to the power of three", "nothing", "" },
        { "5 and 3", "nothing", "" },
        { "one hundred and five", "105", "105" }, // "and" inside a spelled-out number
        { "2 square root of 9", "nothing", "" },
        { "5 percent 3", "nothing", "" },
        { "2.5 0.5", "nothing", "" },
        // A function said before an operand it cannot be placed behind: never applied to a 0 no
        // one said, nor dropped.
        { "square root of minus (16)", "nothing", "" },
        { "square root of minus square root of 16", "nothing", "" },
        { "5 plus square root of plus 9", "nothing", "" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        auto result = parse(test.text, true);
        if (std::string_view(test.items) == "nothing") {
            EXPECT_FALSE(result.equation);
            EXPECT_TRUE(m_engine->engineState()->currentEquation()->isEmpty());
            continue;
        }
        ASSERT_TRUE(result.equation);
        EXPECT_EQ(describe(result.equation->items()), test.items);
        m_engine->performOperatorType(QVCalculatorOperatorTypeResult, 25);
        ASSERT_TRUE(m_engine->result());
        EXPECT_EQ(m_engine->result()->number(), DecimalNumber(test.result));
    }
}

TEST_F(TextToEquationParserTests, TheReplayStopsAtTheFirstError)
{
    for (const char* text : { "10 divided by 0 plus 1", "9 divided by 0 minus 9",
             "1 divided by 0 times 5 plus 2", "square root of minus 16 plus 1" }) {
        SCOPED_TRACE(text);
        m_delegate->clear();
        auto result = parse(text, true);
        EXPECT_TRUE(result.endedInError);
        EXPECT_FALSE(result.equation);
        // The engine showed the error and started afresh; nothing after it was typed into that.
        const auto& events = m_delegate->events;
        auto error = std::find_if(events.begin(), events.end(),
            [](const std::string& event) { return event.starts_with("value Error"); });
        ASSERT_NE(error, events.end());
        EXPECT_TRUE(std::none_of(
            error, events.end(), [](const std::string& event) { return event.starts_with("digit"); }));
        EXPECT_EQ(current(), "0");
    }
    // An error only at "=" is the engine's, after the replay.
    auto result = parse("10 divided by 0", true);
    EXPECT_FALSE(result.endedInError);
    ASSERT_TRUE(result.equation);
    EXPECT_EQ(describe(result.equation->items()), "10 / 0");
}

TEST_F(TextToEquationParserTests, ATextReplacingAnEquationBeingEditedEndsEditModeFirst)
{
    EngineTesting::press(*m_engine, "1 2 + 3 4");
    m_engine->activateEditMode();
    m_engine->performOperatorType(QVCalculatorOperatorTypeEditLeft, 25);
    ASSERT_TRUE(m_engine->isInEditMode());
    auto result = parse("7 times 6", true);
    EXPECT_FALSE(m_engine->isInEditMode());
    EXPECT_EQ(describe(result.equation->items()), "7 x 6");
    m_engine->performOperatorType(QVCalculatorOperatorTypeResult, 25);
    EXPECT_EQ(m_engine->result()->number(), DecimalNumber(42));
}

TEST_F(TextToEquationParserTests, ATextWithoutUsableWordsLeavesANewEmptyEquationAndGivesNone)
{
    EngineTesting::press(*m_engine, "1 2 + 3");
    auto before = m_engine->engineState()->currentEquation();
    for (const char* text : { "", "   ", "hello there", "+ - × ÷", "plus", "Per cent", "\xFF\xFE" }) {
        SCOPED_TRACE(text);
        auto result = parse(text, true);
        EXPECT_FALSE(result.equation);
        auto now = m_engine->engineState()->currentEquation();
        EXPECT_NE(now, before);
        EXPECT_TRUE(now->isEmpty());
        before = now;
    }
}

TEST_F(TextToEquationParserTests, ReplayedKeysReachTheDelegateAsRealKeyPresses)
{
    m_delegate->clear();
    parse("two hundred times 4");
    EXPECT_EQ(m_delegate->count("digit 48"), 2u); // one zero key opens each number's slot
    EXPECT_EQ(m_delegate->count("binary 13"), 1u);
    // The engine computes from the replayed items.
    m_engine->performOperatorType(QVCalculatorOperatorTypeResult, 25);
    EXPECT_EQ(m_engine->result()->number(), DecimalNumber(800));
}

TEST_F(TextToEquationParserTests, ASpokenSquareRootKeyFollowsItsNumber)
{
    m_delegate->clear();
    auto result = parse("square root 9");
    // The zero key opens the number's slot, the 9 takes it, and the square root key follows it.
    std::vector<std::string> keys;
    for (const auto& event : m_delegate->events)
        if (event.rfind("digit", 0) == 0 || event.rfind("binary", 0) == 0)
            keys.push_back(event);
    EXPECT_EQ(keys, std::vector<std::string> { "digit 48" });
    EXPECT_EQ(describe(result.equation->items()), "9 sqrt");
    m_engine->performOperatorType(QVCalculatorOperatorTypeResult, 25);
    EXPECT_EQ(m_engine->result()->number(), DecimalNumber(3));
}

TEST_F(TextToEquationParserTests, NumbersThatFollowANumberAreTypedDigitByDigit)
{
    const struct Case {
        const char* text;
        const char* items;
    } cases[] = {
        { "5 3", "53" },
        { "one two three", "123" },
        { "minus 5 3", "-53" },
        { "2.5 5", "2.55" },
        { "7 plus 1 2", "7 + 12" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        auto result = parse(test.text);
        ASSERT_TRUE(result.equation);
        EXPECT_EQ(describe(result.equation->items()), test.items);
    }
}

TEST_F(TextToEquationParserTests, JoinedNumbersAreTheSameInEveryCurrentLocale)
{
    for (const char* locale : { "sv_SE", "ar_EG", "de_CH", "en_US" }) {
        SCOPED_TRACE(locale);
        Testing::ScopedLocale::set(locale);
        EXPECT_EQ(describe(parse("5 3").equation->items()), "53");
        EXPECT_EQ(describe(parse("minus 5 3").equation->items()), "-53");
    }
}

TEST_F(TextToEquationParserTests, TheDigitWriterIgnoresTheCurrentLocale)
{
    const auto& writer = m_parser.inputToEquationHelper().numberFormatter();
    for (const char* locale : { "sv_SE", "ar_EG", "de_CH", "fr_FR", "en_US" }) {
        SCOPED_TRACE(locale);
        Testing::ScopedLocale::set(locale);
        EXPECT_EQ(writer.string("-1234567.25"), "-1234567.25");
        EXPECT_EQ(writer.string("0.5"), "0.5");
        EXPECT_EQ(writer.string("NaN"), "");
        // 20 significant digits, halves to even; no leading digit is ever dropped.
        EXPECT_EQ(writer.string("123456789012345678925"), "123456789012345678920");
        EXPECT_EQ(writer.string("1.23456789012345678925"), "1.2345678901234567892");
        // Significant digits decide, as on the platform: a tiny value keeps its digit.
        EXPECT_EQ(writer.string("0.000000000000000000001"), "0.000000000000000000001");
    }
}

TEST_F(TextToEquationParserTests, AppendingNeedsANumberLastAndAnOperandThatIsANumber)
{
    auto& helper = m_parser.inputToEquationHelper();
    EngineTesting::press(*m_engine, "5 +");
    m_delegate->clear();
    helper.appendOperand(*QVCalculatorOperatorNumberInput::create(DecimalNumber(3)), *m_engine);
    EXPECT_TRUE(m_delegate->events.empty()); // the last item is an operator
    EngineTesting::press(*m_engine, "2");
    m_delegate->clear();
    helper.appendOperand(*QVCalculatorOperatorNumberInput::create(DecimalNumber::notANumber()), *m_engine);
    EXPECT_TRUE(m_delegate->events.empty());
}

TEST_F(TextToEquationParserTests, NoInputCrashesHangsOrLeavesTheEngineWithoutAnEquation)
{
    std::vector<std::string> texts {
        std::string(200000, '9'), // one huge numeral
        std::string("\0\x01\xFF\xFE\xC3\x28\xE2\x82", 8), // binary, ill-formed UTF-8
        "Zwei plus ٣ τρία 五 times ثلاثة", // mixed scripts
        "🙂 plus 🙃 ✖️ 👍🏽 5 ✖️ 3 🎉",
        "+-×÷%√=()^!*/",
        "++++----",
        "-",
        "−−−5",
        ".",
        ",,,",
        "5..3",
        "1,2,3,4",
        "square square root root minus minus percent",
        "hundred thousand million billion trillion",
        "nine hundred ninety nine trillion nine hundred ninety nine billion",
        "NaN",
        "5 divided by 0 plus 1",
    };
    std::string huge;
    for (int i = 0; i < 5000; ++i)
        huge += "twenty five times minus 3 plus two hundred divided by 7 percent ";
    texts.push_back(huge);
    std::string words;
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i)
        words += std::string(1 + random() % 6, static_cast<char>('a' + random() % 26)) + " ";
    texts.push_back(words);
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        auto result = parse(text, true);
        ASSERT_TRUE(m_engine->engineState()->currentEquation());
        if (result.equation) {
            EXPECT_LE(result.equation->items().size(), 2 * TextToEquationParser::maximumWords);
        }
    }
}

TEST_F(TextToEquationParserTests, ATextOfMoreThanAThousandWordsIsRefusedWhole)
{
    std::string text;
    for (int i = 0; i < 800; ++i)
        text += "1 plus ";
    auto result = parse(text);
    EXPECT_FALSE(result.equation);
    EXPECT_TRUE(m_engine->engineState()->currentEquation()->isEmpty());
    // The caller is told why, and by how much.
    ASSERT_TRUE(result.refusal);
    EXPECT_EQ(result.refusal->description(), "too long a text (1600 words; at most 1000 are read)");
    EXPECT_FALSE(parse("1 plus 1").refusal);
    // What follows "=" is not counted: it is no part of the calculation.
    auto stated = parse("1 plus 1 = " + text);
    EXPECT_FALSE(stated.refusal);
    ASSERT_TRUE(stated.equation);
    EXPECT_EQ(describe(stated.equation->items()), "1 + 1");
}

TEST_F(TextToEquationParserTests, LogsThroughTheGivenLogOnly)
{
    auto writer = std::make_shared<TextToEquationTesting::RecordingWriter>();
    TextToEquationParser logged(TextToEquationTesting::recordingLog(writer));
    logged.parse({ "two hundred plus %%", m_engine }, {});
    EXPECT_FALSE(writer->lines.empty());
    EXPECT_NE(std::find(writer->lines.begin(), writer->lines.end(), "debug: Parsed two hundred to 200"),
        writer->lines.end());
    // A "%" in a word is written as it stands.
    EXPECT_NE(
        std::find(writer->lines.begin(), writer->lines.end(), "warning: Could not parse word `%%` to token"),
        writer->lines.end());
}

} // namespace
