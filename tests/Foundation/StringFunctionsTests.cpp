/*
 * Tests text functions that take UTF-8 and treat it as characters in the sense of a reader, while
 * giving positions and lengths in bytes. Tables of inputs and expected results cover counting,
 * searching and trimming, and single checks cover boundaries, validation and case mapping. The
 * inputs favour text where bytes, code points and visible characters differ, such as combining
 * accents, emoji sequences and ill-formed bytes.
 */
#include "Platform/Foundation/Text/StringFunctions.h"

#include <gtest/gtest.h>

using namespace Foundation;

TEST(StringFunctions, CountsCharactersAsReadersSeeThem)
{
    struct Case {
        const char* text;
        std::size_t characters;
    } cases[] = {
        { "", 0 }, { "abc", 3 }, { "\u00e9", 1 }, // é composed
        { "e\u0301", 1 }, // é decomposed
        { "\U0001F44D\U0001F3FD", 1 }, // thumbs up with a skin-tone modifier
        { "\U0001F468\u200D\U0001F469\u200D\U0001F467", 1 }, // a family joined by zero-width joiners
        { "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 2 }, // two flags
        { "a\r\nb", 3 }, // CR LF is one character
        { "\xff\xfe", 2 }, // ill-formed bytes count one each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(characterCount(c.text), c.characters);
    }
}

TEST(StringFunctions, CharacterBoundariesAreByteOffsets)
{
    EXPECT_EQ(characterBoundaries(""), (std::vector<std::size_t> { 0 }));
    // The letter a takes 1 byte, the accented e 2, and the emoji with its modifier 4 + 4, which
    // gives 1, 3 and 11. The last entry is the length of the text, so empty text still has the
    // boundary 0.
    EXPECT_EQ(characterBoundaries("a\u00e9\U0001F44D\U0001F3FD"), (std::vector<std::size_t> { 0, 1, 3, 11 }));
}

TEST(StringFunctions, ValidatesUTF8)
{
    EXPECT_TRUE(isValidUTF8(""));
    EXPECT_TRUE(isValidUTF8("caf\u00e9 \U0001F44D"));
    EXPECT_FALSE(isValidUTF8("\xc3")); // truncated sequence
    // These bytes would decode to U+D800, half of a UTF-16 pair, which UTF-8 does not allow.
    EXPECT_FALSE(isValidUTF8("\xed\xa0\x80")); // a surrogate
    EXPECT_FALSE(isValidUTF8("\xc0\xaf")); // overlong "/"
}

TEST(StringFunctions, MapsCaseWithOrWithoutLocale)
{
    // Case mapping can change the number of characters: the sharp s becomes two letters.
    EXPECT_EQ(uppercased("stra\u00dfe"), "STRASSE");
    EXPECT_EQ(uppercased("istanbul"), "ISTANBUL");
    // Turkish pairs the dotted i with a dotted capital, so the result depends on the locale passed
    // in.
    EXPECT_EQ(uppercased("istanbul", Locale("tr_TR")), "\u0130STANBUL");
    // Outside Turkish the dot of the capital is kept as a separate combining mark after the i.
    EXPECT_EQ(lowercased("\u0130", Locale("en_US")), "i\u0307");
    EXPECT_EQ(lowercased("HELLO"), "hello");
    EXPECT_EQ(capitalized("hello wORLD"), "Hello World");
    // Dutch treats an initial "ij" as one letter, so both parts become capitals.
    EXPECT_EQ(capitalized("ijssel", Locale("nl_NL")), "IJssel");
}

TEST(StringFunctions, FindsRangesUnderCompareOptions)
{
    using enum CompareOptions;
    // Expected ranges are a start and a length in bytes of the searched text, not of the search
    // string. In the full-width row, x takes 1 byte and the three letters 3 bytes each, so the
    // range is { 1, 9 }. Without literal, a match must also end on a character boundary, which is
    // why "cafe" is not found in front of a combining accent.
    struct Case {
        const char* text;
        const char* search;
        CompareOptions options;
        std::optional<StringRange> expected;
    } cases[] = {
        { "Hello", "ell", none, StringRange { 1, 3 } },
        { "Hello", "ELL", none, std::nullopt },
        { "Hello", "ELL", caseInsensitive, StringRange { 1, 3 } },
        { "STRASSE", "stra\u00dfe", caseInsensitive, StringRange { 0, 7 } },
        { "caf\u00e9!", "cafe\u0301", none, StringRange { 0, 5 } }, // canonically equivalent
        { "cafe\u0301!", "caf\u00e9", none, StringRange { 0, 6 } },
        { "cafe\u0301", "cafe", none, std::nullopt }, // would split the last character
        { "cafe\u0301", "cafe", literal, StringRange { 0, 4 } },
        { "caf\u00e9", "cafe\u0301", literal, std::nullopt },
        { "caf\u00e9", "cafe", diacriticInsensitive, StringRange { 0, 5 } },
        { "x\uFF21\uFF22\uFF23", "abc", widthInsensitive | caseInsensitive, StringRange { 1, 9 } },
        { "abcabc", "abc", backwards, StringRange { 3, 3 } },
        { "abcabc", "ab", anchored, StringRange { 0, 2 } },
        { "abcabc", "bc", anchored, std::nullopt },
        { "abcabc", "bc", anchored | backwards, StringRange { 4, 2 } },
        { "a1b22", "[0-9]+", regularExpression, StringRange { 1, 1 } },
        { "a1b22", "[0-9]+", regularExpression | backwards, StringRange { 3, 2 } },
        { "a1b22", "[0-9]", regularExpression | anchored, std::nullopt },
        { "ABC", "b", regularExpression | caseInsensitive, StringRange { 1, 1 } },
        { "\U0001F44D\U0001F3FD", "\U0001F44D", none, std::nullopt },
        { "\U0001F44D\U0001F3FD", "\U0001F44D", literal, StringRange { 0, 4 } },
        { "aXbX", "x", caseInsensitive | backwards, StringRange { 3, 1 } },
        { "x", "", none, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.search + " / "
            + std::to_string(static_cast<unsigned>(c.options)));
        // Options combine: anchored ties the match to the start, and with backwards to the end, so
        // "bc" is found at 4 in "abcabc". A backwards regular expression gives the last whole
        // match, "22" at 3, and not just the final digit.
        EXPECT_EQ(range(c.text, c.search, c.options), c.expected);
    }
}

TEST(StringFunctions, TrimsWhiteSpaceAndLineBreaksAtBothEnds)
{
    struct Case {
        const char* text;
        const char* trimmed;
    } cases[] = {
        { "", "" }, { " \t\n\r ", "" }, { " user 42 ", "user 42" }, // inner spaces stay
        { "\u00a0\u2028id\u0085\u3000",
            "id" }, // no-break space, line and paragraph separators, NEL, ideographic space
        { "\u200bid", "\u200bid" }, // a zero-width space is not white space
        { " \xff ", "\xff" }, // ill-formed bytes stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Trimming stops at the first character on each side that is not white space, so text made
        // only of white space becomes empty.
        EXPECT_EQ(trimmingWhitespacesAndNewlines(c.text), c.trimmed);
    }
}
