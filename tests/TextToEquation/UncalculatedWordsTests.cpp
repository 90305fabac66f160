// The one list of words of arithmetic the reader does not calculate: each refuses a text, named as
// written, and none is a word the reader calculates or drops as filler.
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Platform/Foundation/Text/StringFunctions.h"
#include "TextToEquation/Parser/TextToEquationParser.h"
#include "TextToEquation/Tokens/UncalculatedWords.h"
#include "tests/Abacor/EngineTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using namespace Abacor;

TEST(UncalculatedWordsTests, EveryListedWordRefusesATextNamingItAsWritten)
{
    EngineTesting::EngineEnvironment environment;
    auto engine = QVAbacor::create();
    TextToEquationParser parser;
    for (std::string_view listed : UncalculatedWords::all()) {
        std::string word(listed);
        for (const std::string& said : { word, Foundation::uppercased(word) }) {
            for (const std::string& text : { "5 plus " + said + " 3", said + " of 8", "7 " + said }) {
                SCOPED_TRACE(text);
                auto result = parser.parse({ text, engine }, { .isFinalInput = true });
                EXPECT_FALSE(result.equation);
                ASSERT_TRUE(result.refusal);
                EXPECT_EQ(result.refusal->description(), "cannot calculate \"" + said + "\"");
            }
        }
    }
}

TEST(UncalculatedWordsTests, TheListHoldsNoWordTheReaderCalculatesOrDropsAsFiller)
{
    const auto& words = UncalculatedWords::all();
    std::set<std::string_view> distinct(words.begin(), words.end());
    EXPECT_EQ(distinct.size(), words.size());
    for (std::string_view word : words) {
        SCOPED_TRACE(std::string(word));
        EXPECT_EQ(Foundation::lowercased(word), word);
    }
    // The operator words of the reader's table, the words of numbers, and the filler around a
    // question.
    for (const char* word : { "plus", "add", "addition", "minus", "subtract", "times", "multiply",
             "multiplied", "x", "divide", "divided", "percent", "percentage", "square", "squared", "root",
             "point", "hundred", "thousand", "million", "one", "two", "twenty", "and", "what", "is",
             "calculate", "please", "equals", "the", "of", "by", "how", "much", "a", "an", "=", "?" }) {
        SCOPED_TRACE(word);
        EXPECT_EQ(UncalculatedWords::match(word, ""), 0u);
    }
    // "divided into" is one phrase; "divided by" is a division.
    EXPECT_EQ(UncalculatedWords::match("Divided", "INTO"), 2u);
    EXPECT_EQ(UncalculatedWords::match("divided", "by"), 0u);
    EXPECT_EQ(UncalculatedWords::match("into", "5"), 1u);
}

} // namespace
