/*
 * Checks percent encoding and decoding of UTF-8 text, where malformed input gives nullopt instead
 * of a partial result.
 */
#include "Platform/Foundation/Text/PercentEncoding.h"

#include <gtest/gtest.h>

using namespace Foundation;

TEST(PercentEncoding, EncodesEveryByteOfCharactersOutsideTheAllowedSet)
{
    auto onlyLetters = [](char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // The allowed set is asked about whole characters, but escapes are written per byte: U+00E9 is
    // C3 A9 in UTF-8 and becomes two escapes.
    EXPECT_EQ(addingPercentEncoding("a b/\u00e9", onlyLetters), "a%20b%2F%C3%A9");
    EXPECT_EQ(addingPercentEncoding("", onlyLetters), "");
    EXPECT_EQ(addingPercentEncoding("\u00e9", [](char32_t) { return true; }), "\u00e9");
    EXPECT_EQ(addingPercentEncoding("a\xff", onlyLetters), std::nullopt);
}

TEST(PercentEncoding, DecodesEscapesAndRefusesBadOnes)
{
    // A plus sign stays a plus, and hex digits may be of either case.
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    } cases[] = {
        { "%41b%2f", "Ab/" }, { "a+b", "a+b" }, { "caf%C3%A9", "caf\u00e9" }, { "", "" },
        { "%", std::nullopt }, { "%4", std::nullopt }, { "%G1", std::nullopt },
        { "%FF", std::nullopt }, // not UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(removingPercentEncoding(c.text), c.expected);
    }
}
