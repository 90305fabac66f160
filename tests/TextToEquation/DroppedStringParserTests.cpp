// One number out of dropped or pasted text.
#include "TextToEquation/Dropped/DroppedStringParser.h"

#include <gtest/gtest.h>

using namespace Abacor;

namespace {

TEST(DroppedStringParserTests, TakesTheFirstNumberWithTheSeparatorInUse)
{
    // With "," in use the dot only groups digits, so "1.234,56" gives 1234.56. A second decimal
    // separator ends the number, so "1,2,3" gives 1.2.
    const struct Case {
        const char* separator;
        const char* text;
        const char* number; // "" for none
    } cases[] = {
        { ".", "1,234.56", "1234.56" },
        { ".", "Total: 12 apples", "12" },
        { ".", "1.2.3", "1.2" },
        { ".", "−5", "-5" },
        { ".", "-5", "-5" },
        { ".", "costs -0.75 today", "-0.75" },
        { ".", "Hi, 12", "" }, // the comma before the number is the first match
        { ".", "no digits here", "" },
        { ".", ".", "" }, // a lone separator is no number
        { ".", ",", "" },
        { ".", "-.", "" },
        { ".", ".5", "0.5" },
        { ".", "7.", "7" },
        { ".", "🙂🙂 42.5 kg", "42.5" }, // characters of several code units do not shift the match
        { ".", "é 3", "3" },
        { ".", "", "" },
        { ",", "1.234,56", "1234.56" },
        { ",", "3,5 kg", "3.5" },
        { ",", "−2,5", "-2.5" },
        { ",", "1,2,3", "1.2" },
        { "'", "1'234", "" },
        { "'", "12", "" },
        { "", "12", "" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.separator) + " " + test.text);
        DroppedStringParser parser(test.separator);
        auto number = parser.number(test.text);
        // A missing number is compared as an empty string, so "" in the table demands that none is
        // found.
        EXPECT_EQ(number ? number->description() : std::string(), test.number);
    }
}

TEST(DroppedStringParserTests, TheSeparatorIsReadOnEachCall)
{
    DroppedStringParser parser(".");
    // With "." in use the comma is dropped as grouping, which leaves 15; after the change the same
    // text reads as 1.5.
    EXPECT_EQ(parser.number("1,5")->description(), "15");
    parser.setDecimalSeparator(",");
    EXPECT_EQ(parser.number("1,5")->description(), "1.5");
    EXPECT_EQ(parser.removeGroupingSeparator("1.000,5 x"), "1000,5");
    parser.setDecimalSeparator(";");
    // The text holds no separator at all, yet with ";" in use there is still no result.
    EXPECT_FALSE(parser.removeGroupingSeparator("1"));
}

TEST(DroppedStringParserTests, HugeAndBinaryTextsGiveAnAnswer)
{
    DroppedStringParser parser(".");
    EXPECT_EQ(parser.number(std::string(100000, 'x') + "5")->description(), "5");
    EXPECT_FALSE(parser.number(std::string(300, '9'))); // beyond the decimal range
    // The length of 5 is given because a plain C string would end at the leading zero byte; the
    // ill-formed bytes after it are passed over on the way to 7.
    EXPECT_EQ(parser.number(std::string("\0\xFF\xC3 7", 5))->description(), "7");
}

} // namespace
