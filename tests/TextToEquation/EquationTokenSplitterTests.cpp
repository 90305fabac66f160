// Splitting a text into words: at spaces and where the kind of character changes.
#include "TextToEquation/Tokens/EquationTokenSplitter.h"
#include "TextToEquationTestSupport.h"

#include <gtest/gtest.h>

using namespace Abacor;
using Mode = EquationTokenSplitter::SplitterMode;

namespace {

std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const auto& word : words)
        text += (text.empty() ? "" : " | ") + word;
    return text;
}

TEST(EquationTokenSplitterTests, SplitsAtSpacesAndWhereTheKindOfCharacterChanges)
{
    const struct Case {
        const char* text;
        const char* words;
    } cases[] = {
        { "5-3", "5 | -3" }, // "-" is of no kind: it starts a word the next character joins
        { "5 -3", "5 | -3" }, { "10%", "10 | %" }, { "5+3", "5 | + | 3" }, // "+" is a symbol
        { "5x3", "5 | x | 3" }, { "five plus three", "five | plus | three" },
        { "five\tplus\tthree", "five | plus | three" }, // a tab starts a word, then is trimmed
        { "5\t3", "5 | 3" },
        { "\u2716\uFE0F", "\u2716\uFE0F" }, // heavy multiplication sign with its emoji selector
        { "3\u27162", "3 | \u2716 | 2" }, { "1,000,000", "1,000,000" }, // "," and "." are of the number kind
        { "2.5÷0.5", "2.5 | ÷ | 0.5" }, { "5−3", "5 | − | 3" }, // U+2212 is a symbol
        { "5－3", "5 | －3" }, // the fullwidth hyphen-minus is of no kind
        { "per cent", "per | cent" }, { "what's 2", "what | ' | s | 2" },
        // Other characters of no kind are words of their own; a repeated one stays one word.
        { "(5+3)*2", "( | 5 | + | 3 | ) | * | 2" }, { "6/3", "6 | / | 3" }, { "((1))", "( | ( | 1 | ) | )" },
        { "5**2", "5 | ** | 2" }, { "5 * * 2", "5 | * | * | 2" }, { "5&3", "5 | & | 3" },
        { "10%+5", "10 | % | + | 5" }, { "5--3", "5 | - | -3" }, { "5-(3)", "5 | - | ( | 3 | )" },
        { "  twelve   times  2  ", "twelve | times | 2" }, { "x²", "x | ²" }, // a superscript two is a number
        { "", "" }, { "   ", "" }, { "\n\n", "" }, { "5 \n 3", "5 | 3" },
        { "10 Per cent", "10 | Per | cent" },
        { "الف plus ٣", "الف | plus | ٣" }, // Arabic letters and an Arabic-Indic digit
        { "五 plus 三", "五 | plus | 三" }, { "🙂5", "🙂 | 5" }, // an emoji is a symbol
        { "👍🏽👍🏽", "👍🏽👍🏽" }, // one symbol word of two characters
        { "e\u0301 5", "e\u0301 | 5" }, // a letter with a combining accent is one character
    };
    EquationTokenSplitter splitter;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(joined(splitter.split(test.text)), test.words);
    }
}

TEST(EquationTokenSplitterTests, CharacterClassesAreJudgedOnTheFirstScalarInThisOrder)
{
    const struct Case {
        const char* character;
        Mode mode;
    } cases[] = {
        { "a", Mode::letter }, { "Ω", Mode::letter }, { "ب", Mode::letter }, { "+", Mode::symbol },
        { "=", Mode::symbol }, { "×", Mode::symbol }, { "÷", Mode::symbol }, { "−", Mode::symbol },
        { "➕", Mode::symbol }, { "$", Mode::symbol }, { "^", Mode::symbol }, { "7", Mode::number },
        { "٣", Mode::number }, { "½", Mode::number }, { ",", Mode::number }, { ".", Mode::number },
        { "-", Mode::none }, { "%", Mode::none }, { "/", Mode::none }, { "*", Mode::none },
        { "(", Mode::none }, { "－", Mode::none }, { "\t", Mode::none }, { " ", Mode::none },
        { "\xFF", Mode::symbol }, // an ill-formed byte reads as U+FFFD, a symbol
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.character);
        EXPECT_EQ(EquationTokenSplitter::characterClass(test.character), test.mode);
    }
}

TEST(EquationTokenSplitterTests, TheModeLeftByOneTextDoesNotChangeTheNextOne)
{
    EquationTokenSplitter splitter;
    EXPECT_EQ(joined(splitter.split("five")), "five");
    EXPECT_EQ(splitter.mode(), Mode::letter);
    EXPECT_EQ(joined(splitter.split("-3 plus 2")), "-3 | plus | 2");
    EXPECT_EQ(joined(splitter.split("plus")), "plus");
    EXPECT_EQ(joined(splitter.split("5")), "5");
}

TEST(EquationTokenSplitterTests, LogsEachWordItAddsAndEachEmptyWordItIgnores)
{
    auto writer = std::make_shared<TextToEquationTesting::RecordingWriter>();
    EquationTokenSplitter splitter(TextToEquationTesting::recordingLog(writer));
    std::vector<std::string> words;
    splitter.addWord("  7 ", words);
    splitter.addWord(" \n", words);
    EXPECT_EQ(joined(words), "7");
    EXPECT_EQ(writer->lines,
        (std::vector<std::string> {
            "debug: Adding splitted word: `7`", "debug: Ignored adding empty trimmed word ` \n`" }));
}

TEST(EquationTokenSplitterTests, TrimsUnicodeWhiteSpaceButKeepsIllFormedBytes)
{
    EXPECT_EQ(trimmedWhitespaceAndNewlines("\u00A0\u2003 x \u3000\n"), "x");
    EXPECT_EQ(trimmedWhitespaceAndNewlines(" \xC3 "), "\xC3");
    EXPECT_EQ(trimmedWhitespaceAndNewlines("\xE2\x80"), "\xE2\x80");
    EXPECT_EQ(trimmedWhitespaceAndNewlines(""), "");
}

} // namespace
