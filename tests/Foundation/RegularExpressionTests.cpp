/*
 * Checks a regular expression wrapper that searches UTF-8 text and reports matches as byte offsets
 * and lengths. The tests compile a pattern with create, which gives an empty result when the
 * pattern is malformed, and then query it through firstMatch or firstMatchText. They cover offsets
 * after multi-byte and ill-formed input, searches tied to the start of the text, and one compiled
 * expression used by several threads at once.
 */
#include "Platform/Foundation/Text/RegularExpression.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using Foundation::RegularExpression;

namespace {

TEST(RegularExpressionTests, MatchesAreGivenInBytesOfTheUTF8Text)
{
    auto digits = RegularExpression::create("[0-9]+");
    ASSERT_TRUE(digits);
    auto match = digits->firstMatch("🙂é 42 x");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->location, 7u); // 4 bytes, 2 bytes, a space
    EXPECT_EQ(match->length, 2u);
    EXPECT_EQ(digits->firstMatchText("ab 12 34"), "12");
    EXPECT_FALSE(digits->firstMatch("none"));
    EXPECT_FALSE(digits->firstMatch(""));
    // Ill-formed bytes read as U+FFFD and keep their place.
    EXPECT_EQ(digits
                  ->firstMatch("\xFF\xFE"
                               "5")
                  ->location,
        2u);
}

TEST(RegularExpressionTests, AnchoredSearchesStartAtTheTextsStart)
{
    auto plus = RegularExpression::create("^(plus|\\+)$", RegularExpression::Options::caseInsensitive);
    ASSERT_TRUE(plus);
    EXPECT_TRUE(plus->firstMatch("PLUS", true));
    EXPECT_FALSE(plus->firstMatch("a plus", true));
    auto word = RegularExpression::create("b+");
    EXPECT_TRUE(word->firstMatch("abb"));
    // The flag demands a match at offset 0. The first b of "abb" is at offset 1, so the pattern
    // that matched a line earlier fails here.
    EXPECT_FALSE(word->firstMatch("abb", true));
    // "$" matches before a final newline, as on the platform.
    EXPECT_TRUE(plus->firstMatch("plus\n", true));
}

TEST(RegularExpressionTests, APatternThatDoesNotCompileGivesNone)
{
    EXPECT_FALSE(RegularExpression::create("(unclosed"));
    EXPECT_FALSE(RegularExpression::create("[z-a]"));
    auto pattern = RegularExpression::create("a", RegularExpression::Options::caseInsensitive);
    EXPECT_EQ(pattern->pattern(), "a");
    EXPECT_EQ(pattern->options(), RegularExpression::Options::caseInsensitive);
}

TEST(RegularExpressionTests, OneExpressionServesSeveralThreads)
{
    auto digits = RegularExpression::create("[0-9]+");
    std::vector<std::thread> threads;
    // Each thread adds only to its own element, so the counters need no lock. The vector has its
    // full size before the threads start, because growing it would move the elements under them.
    std::vector<int> found(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // The number differs from round to round, so a result mixed up between threads would
            // lower the count.
            for (int i = 0; i < 2000; ++i)
                found[static_cast<std::size_t>(t)]
                    += digits->firstMatchText("x " + std::to_string(i) + " y") == std::to_string(i);
        });
    for (auto& thread : threads)
        thread.join();
    // The counts may be read only after the joins, which order the threads' writes before these
    // reads.
    for (int count : found)
        EXPECT_EQ(count, 2000);
}

} // namespace
