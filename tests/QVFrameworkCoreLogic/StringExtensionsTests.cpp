/*
 * Pins down the edge cases of the free string helpers: emptiness, search, random text, URL and
 * JSON conversion, character ranges and case mapping. Many of them take optional text and answer
 * nullopt when there is no valid result, which the tests keep apart from a present but empty
 * string. The tests share no state; the last one changes the locale through a scoped guard.
 */
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/Sanitizers.h"
#include "Platform/Testing/ScopedLocale.h"
#include "QVFrameworkCoreLogic/Extensions/StringExtensions.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

using namespace QVFrameworkCoreLogic;

TEST(StringExtensions, EmptinessAcceptsAbsentText)
{
    EXPECT_TRUE(isEmpty(std::nullopt));
    EXPECT_TRUE(isEmpty(""));
    // The cast makes this a null C string, a different argument type from nullopt.
    EXPECT_TRUE(isEmpty(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(isEmpty("a"));
    EXPECT_FALSE(isEmpty(std::optional<std::string>("a")));
    std::string text = "hello";
    EXPECT_TRUE(isEmpty(std::string_view(text).substr(5))); // a present but empty piece of a text
    EXPECT_FALSE(isEmpty(std::string_view(text).substr(4)));
    EXPECT_TRUE(isNotEmpty("a"));
    EXPECT_FALSE(isNotEmpty(std::optional<std::string>()));
    EXPECT_FALSE(isNotEmpty(""));
}

TEST(StringExtensions, DoesStringContain)
{
    EXPECT_TRUE(doesString("Hello World", "world", Foundation::CompareOptions::caseInsensitive));
    EXPECT_FALSE(doesString("Hello World", "world"));
    EXPECT_FALSE(doesString(std::nullopt, "a"));
    EXPECT_FALSE(doesString("a", std::nullopt));
    // An empty search text counts as not found, unlike std::string::find, which finds it at 0.
    EXPECT_FALSE(doesString("a", ""));
    EXPECT_FALSE(doesString("", "a"));
}

TEST(StringExtensions, RandomStringIsUpperCaseLatinLetters)
{
    // A negative length gives no text, while 0 gives a present, empty one.
    EXPECT_EQ(randomString(-1), std::nullopt);
    EXPECT_EQ(randomString(0), "");
    auto text = randomString(5000);
    ASSERT_TRUE(text);
    ASSERT_EQ(text->size(), 5000u);
    std::set<char> seen(text->begin(), text->end());
    EXPECT_EQ(seen.size(), 26u); // every letter turns up in 5000 draws (all but certainly)
    // With 26 different characters seen, a lowest of A and a highest of Z leave room for exactly
    // the letters A to Z.
    EXPECT_EQ(*seen.begin(), 'A');
    EXPECT_EQ(*seen.rbegin(), 'Z');
}

TEST(StringExtensions, RandomStringOfMoreThanCanBeHeldIsNothing)
{
    EXPECT_EQ(randomString(std::numeric_limits<std::int64_t>::max()), std::nullopt);
    // A count a text may have but no allocation can give (4 EiB): a sanitizer's allocator stops the
    // program on such a request instead of failing it, so only plain builds try it.
    if (!Testing::sanitized) {
        EXPECT_EQ(randomString(static_cast<std::int64_t>(std::string().max_size())), std::nullopt);
    }
}

TEST(StringExtensions, UrlEncodeIsFormEncoding)
{
    // A space becomes a plus, so a real plus must become %2B to stay distinct. Other text is
    // escaped by its UTF-8 bytes: the accented letter takes two escapes.
    struct Case {
        const char* text;
        const char* encoded;
    } cases[] = {
        { "a b&c", "a+b%26c" },
        { "caf\u00e9", "caf%C3%A9" },
        { "~._-", "~._-" },
        { " ", "+" },
        { "", "" },
        { "a=b+c/d?", "a%3Db%2Bc%2Fd%3F" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(urlEncode(c.text), c.encoded);
    }
    EXPECT_EQ(urlEncode(std::nullopt), std::nullopt);
}

TEST(StringExtensions, QueryParameters)
{
    using Map = std::map<std::string, std::string>;
    // The piece without an equals sign is dropped, %41 is decoded to A, and the later value of a
    // repeated name wins.
    EXPECT_EQ(queryParameters("a=1&b&c=%41&a=2"), (Map { { "a", "2" }, { "c", "A" } }));
    EXPECT_EQ(queryParameters(""), Map {});
    // The value ends at a second equals sign, so "=c" is lost.
    EXPECT_EQ(queryParameters("a=b=c"), (Map { { "a", "b" } }));
    // Names are not decoded and a plus in a value stays a plus. A malformed escape drops its pair,
    // but an empty value is kept.
    EXPECT_EQ(queryParameters("x%20y=a+b&bad=%zz&e="), (Map { { "x%20y", "a+b" }, { "e", "" } }));
}

TEST(StringExtensions, UrlEncodeQueryParameterEscapesOnlyItsList)
{
    EXPECT_EQ(urlEncodeQueryParameter("a b/c"), "a%20b%2Fc");
    EXPECT_EQ(urlEncodeQueryParameter("k=v&x#y"), "k%3Dv%26x%23y");
    EXPECT_EQ(urlEncodeQueryParameter("{}!*'\"();:@&=+$,/?%#[]<> "),
        "%7B%7D%21%2A%27%22%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%3C%3E%20");
    // Unlike urlEncode, this leaves letters outside ASCII as they are.
    EXPECT_EQ(urlEncodeQueryParameter("caf\u00e9-\u00fc~"), "caf\u00e9-\u00fc~");
    // A lone 0xFF byte is not valid UTF-8, so there is no result.
    EXPECT_EQ(urlEncodeQueryParameter("\xff"), std::nullopt);
}

TEST(StringExtensions, CapitalizeFirstLetter)
{
    struct Case {
        const char* text;
        const char* capitalized;
    } cases[] = {
        { "hello world", "Hello world" }, { "h", "H" }, { "", "" }, { "hELLO", "HELLO" },
        { "\u00dfa", "SSa" }, { "\u01c6", "\u01c5" }, // one unit: title case, not upper case
        { "\U00010428x", "\U00010428x" }, // a surrogate pair's first half maps to itself
    };
    // The rest of the text keeps its case, and the result can be longer than the input, as when
    // the sharp s becomes SS.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qvStringByCapitalizingFirstLetter(c.text), c.capitalized);
    }
}

TEST(StringExtensions, JSONTextInAndOut)
{
    auto object = qvObjectFromJSONString(R"({"a":[1,"b"]})");
    ASSERT_TRUE(object);
    EXPECT_EQ((*object)["a"][1], "b");
    EXPECT_TRUE(qvMutableObjectFromJSONString("{}")->is_object());
    // Valid JSON, but only an object or an array is accepted at the top level; writing a bare
    // string below is refused likewise.
    EXPECT_EQ(qvObjectFromJSONString("5"), std::nullopt);
    EXPECT_EQ(qvObjectFromJSONString("[\"\xff\"]"), std::nullopt);
    // The writer escapes slashes, so the output differs from the shortest JSON form.
    EXPECT_EQ(qvString(Foundation::JSONObject { { "x", "a/b" } }), R"({"x":"a\/b"})");
    EXPECT_EQ(qvString(Foundation::JSONObject("text")), std::nullopt);
}

TEST(StringExtensions, BoundsCountCharacters)
{
    // An accented e, a thumb with a skin tone and a z: 12 bytes of UTF-8, so counting bytes or
    // code points would give other pieces.
    const std::string text = "e\u0301\U0001F44D\U0001F3FDz"; // three characters
    EXPECT_EQ(bounds(text, Range { 2, 2 }), "");
    EXPECT_EQ(bounds(text, Range { 0, 1 }), "e\u0301");
    EXPECT_EQ(bounds(text, Range { 1, 2 }), "\U0001F44D\U0001F3FD");
    EXPECT_EQ(bounds(text, Range { 0, 3 }), text);
    EXPECT_EQ(bounds(text, Range { 0, 4 }), std::nullopt);
    EXPECT_EQ(bounds(text, Range { -1, 1 }), std::nullopt);
    // The upper end is included here, so 0 to 2 covers what Range { 0, 3 } does, and 3 is already
    // out of bounds.
    EXPECT_EQ(bounds(text, ClosedRange { 0, 2 }), text);
    EXPECT_EQ(bounds(text, ClosedRange { 2, 2 }), "z");
    EXPECT_EQ(bounds(text, ClosedRange { 0, 3 }), std::nullopt);
    EXPECT_EQ(bounds(text, ClosedRange { 3, 2 }), std::nullopt);
    EXPECT_EQ(bounds("", Range { 0, 0 }), "");
}

TEST(StringExtensions, HexStringsAndLocalizedCase)
{
    EXPECT_TRUE(isValidHexString(""));
    EXPECT_TRUE(isValidHexString("09afAF"));
    EXPECT_FALSE(isValidHexString("0x1F"));
    EXPECT_FALSE(isValidHexString("g"));

    Testing::ScopedLocale locale("tr_TR");
    EXPECT_EQ(qvLocalizedUppercase("i"), "\u0130");
    EXPECT_EQ(qvLocalizedLowercase("I"), "\u0131");
    EXPECT_EQ(qvLocalizedCapitalized("izmir"), "\u0130zmir");
    Testing::ScopedLocale::set("en_US");
    EXPECT_EQ(qvLocalizedUppercase("i"), "I");
    EXPECT_EQ(qvLocalizedCapitalized("hello world"), "Hello World");
}
