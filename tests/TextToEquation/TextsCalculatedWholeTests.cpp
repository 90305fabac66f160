// A text is calculated whole or refused, through the real reader, engine and host: no word or
// number is dropped in silence. The values are worked out by hand.
#include "TextThroughHost.h"
#include "tests/Abacor/EngineTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Foundation::DecimalNumber;

std::string repeated(const std::string& piece, std::size_t count)
{
    std::string text;
    for (std::size_t index = 0; index < count; ++index)
        text += piece;
    return text;
}

std::string saidTimes(const std::string& word, std::size_t count)
{
    std::string text = repeated(word + " ", count);
    text.pop_back();
    return text;
}

class TextsCalculatedWholeTests : public testing::Test {
protected:
    EngineTesting::EngineEnvironment m_environment;
};

TEST_F(TextsCalculatedWholeTests, AcceptedTextsGiveTheValueTheySay)
{
    const struct Case {
        std::string text;
        const char* value;
    } cases[] = {
        // Digits grouped by spaces keep their zeros.
        { "1 000 plus 1", "1001" },
        { "1 000 000 plus 1", "1000001" },
        { "12 345 678 plus 2", "12345680" },
        { "2 times 1 050", "2100" },
        { "4816 point 09", "4816.09" }, // the zero after the point too
        { "5 point 05 plus 1", "6.05" },
        { "1,000 plus 1", "1001" },
        // A spoken sign stays with its number, also before a decimal below 1.
        { "minus zero point five", "-0.5" },
        { "minus 0 point 5", "-0.5" },
        { "-0 point 5", "-0.5" },
        { "Minus Zero Point Five", "-0.5" },
        { "2 times minus zero point zero five", "-0.1" },
        { "3 minus zero point five", "2.5" },
        { "minus three point five", "-3.5" },
        { "minus point five", "-0.5" },
        // Number and scale words in any case.
        { "Two Hundred plus 1", "201" },
        { "TWO HUNDRED PLUS ONE", "201" },
        { "Three Thousand Four Hundred And Five", "3405" },
        { "Nine Hundred Fifty Four", "954" },
        // A sign said before a bracket or a function after a division divides by -1.
        { "6 divided by minus (2)", "-3" },
        { "6 divided by -(1 plus 2) times 2", "-4" },
        { "8 divided by minus square root of 4", "-4" },
        { "12 divided by minus square root of 9 times 2", "-8" },
        { "5 times minus (3)", "-15" },
        // A number first in a bracket keeps every digit.
        { "(3787579022545148242720643 plus 1)", "3787579022545148242720644" },
        // Every digit, up to the decimal's 38.
        { "1234567890123456789012345 minus 1234567890123456789012344", "1" },
        { "1234567890123456789012345 plus 0", "1234567890123456789012345" },
        { std::string(30, '9') + " minus " + std::string(29, '9') + "8", "1" },
        { "0.1234567890123456789012345", "0.1234567890123456789012345" },
        { "0.1234567890123456789012345 times 10000000000000", "1234567890123.456789012345" },
        { "12345678901234567890123456789012345678", "12345678901234567890123456789012345678" },
        // Digits said one by one are one number, with all of them.
        { "seven seven seven", "777" },
        { saidTimes("seven", 25), "7777777777777777777777777" },
        { "one zero zero", "100" },
        { "square root of one six", "4" },
        // Decimals said with scale words, exactly.
        { "six hundred seventy four billion point six two three six", "674000000000.6236" },
        // "per cent" in any case.
        { "200 minus 10 Per cent", "180" },
        { "200 minus 10 PER CENT", "180" },
        { "10 Per Cent", "0.1" },
        // The words a question is wrapped in are filler.
        { "what is 5 plus 3 please", "8" },
        { "Calculate the 5 times 3", "15" },
        { "five plus three equals eight", "8" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto answer = TextToEquationTesting::answerThroughHost(c.text);
        EXPECT_FALSE(answer.nothingToCalculate) << answer.err;
        EXPECT_EQ(answer.err, "");
        ASSERT_TRUE(answer.value) << answer.out;
        EXPECT_EQ(*answer.value, DecimalNumber(c.value)) << answer.out;
    }
}

TEST_F(TextsCalculatedWholeTests, RefusedTextsAreNothingToCalculateAndSayWhy)
{
    const std::string nines170(170, '9');
    const struct Case {
        std::string text;
        std::string said; // on the error output, after "abacor: nothing to calculate: "
    } cases[] = {
        // Numbers it cannot read, named.
        { "5 times " + nines170,
            "cannot read the number \"" + nines170.substr(0, 60) + "...\" (outside the decimal's range)" },
        { "1,5 plus 1",
            "cannot read the number \"1,5\" (en_US groups digits by three with \",\" and marks decimals with "
            "\".\")" },
        { "1.000,5 plus 1",
            "cannot read the number \"1.000,5\" (en_US groups digits by three with \",\" and marks decimals "
            "with \".\")" },
        { "1.5.5 plus 1", "cannot read the number \"1.5.5\" (more than one decimal separator)" },
        { "321.72.76 minus 650447",
            "cannot read the number \"321.72.76\" (more than one decimal separator)" },
        { "5 plus 1.2.3 times 4", "cannot read the number \"1.2.3\" (more than one decimal separator)" },
        { "eleven point zero point five",
            "cannot read the number \"eleven point zero point five\" (more than one decimal point)" },
        { "2.5 point 5 plus 1", "cannot read the number \"2.5 point 5\" (more than one decimal point)" },
        { "2.5 0.5", "cannot read the number \"2.5 0.5\" (more than one decimal separator)" },
        { "123456789012345678901234567890123456789 plus 1",
            "cannot read the number \"123456789012345678901234567890123456789\" (more than 38 digits)" },
        { "0.12345678901234567890123456789012345678901",
            "cannot read the number \"0.12345678901234567890123456789012345678901\" (more than 38 digits)" },
        { saidTimes("seven", 40),
            "cannot read the number \"" + saidTimes("seven", 40).substr(0, 60)
                + "...\" (more than 38 digits)" },
        // Words of arithmetic it does not calculate, named as written.
        { "cube root of 27", "cannot calculate \"cube\"" },
        { "Cube root of 27", "cannot calculate \"Cube\"" },
        { "3 cubed", "cannot calculate \"cubed\"" },
        { "one half", "cannot calculate \"half\"" },
        { "half of 10", "cannot calculate \"half\"" },
        { "2 to the power of 3", "cannot calculate \"power\"" },
        { "10 divided into 5", "cannot calculate \"divided into\"" },
        { "log of 100", "cannot calculate \"log\"" },
        { "10 mod 3", "cannot calculate \"mod\"" },
        { "twice 4", "cannot calculate \"twice\"" },
        // A key the calculator does not take where the text puts it.
        { "2 percent minus 5 percent",
            "cannot calculate \"percent\" (the calculator does not take it there)" },
        // A text longer than the reader takes.
        { repeated("1 plus ", 600) + "1", "too long a text (1201 words; at most 1000 are read)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        auto answer = TextToEquationTesting::answerThroughHost(c.text);
        EXPECT_TRUE(answer.nothingToCalculate);
        EXPECT_FALSE(answer.stopped);
        EXPECT_NE(answer.err.find("abacor: nothing to calculate: " + c.said + " in \""), std::string::npos)
            << answer.err;
        EXPECT_NE(answer.out.find("equation: 0\n"), std::string::npos) << answer.out;
    }
}

// Texts without an operand, or with one dropped, still give nothing to calculate (without a word
// to name).
TEST_F(TextsCalculatedWholeTests, AFunctionWithoutItsOperandIsNothingToCalculate)
{
    for (const char* text :
        { "percent", "Per cent", "square root", "5 plus square root", "5 times percent" }) {
        SCOPED_TRACE(text);
        auto answer = TextToEquationTesting::answerThroughHost(text);
        EXPECT_TRUE(answer.nothingToCalculate) << answer.out;
        EXPECT_NE(answer.err.find("nothing to calculate in \""), std::string::npos) << answer.err;
    }
}

} // namespace
