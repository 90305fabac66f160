/*
 * Tests parsing, building and editing URLs, and turning file paths into URLs and back. URL holds a
 * complete, validated reference, while URLComponents splits one into parts that can be changed and
 * joined again. Many checks make a round trip, because text that is escaped on the way in must
 * come back unchanged. Absent parts and empty parts are kept apart throughout, as the query tests
 * show.
 */
#include "Platform/Foundation/Files/URL.h"
#include "Platform/Foundation/Files/URLComponents.h"

#include <gtest/gtest.h>

using namespace Foundation;

TEST(URL, AcceptsOnlyValidReferences)
{
    for (const char* good : { "https://example.com/a?b=c#d", "itms-apps://apps.apple.com/app/id1", "calc://",
             "mailto:someone@example.com", "relative/path", "/absolute", "http://[::1]:8080/x", "a?b" }) {
        SCOPED_TRACE(good);
        auto url = URL::fromString(good);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->absoluteString(), good);
    }
    for (const char* bad :
        { "", "has space", "http://exa mple.com", "100%", "%zz", "a\"b", "http://x/<y>", "é" }) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(URL::fromString(bad), std::nullopt);
    }
    // The length is passed explicitly because a plain C string would end at the zero byte, leaving
    // only the valid "a" to be tested.
    EXPECT_EQ(URL::fromString(std::string_view("a\0b", 3)), std::nullopt);
}

TEST(URL, FileURLsOfPathsAndBack)
{
    struct Case {
        const char* path;
        const char* url;
    };
    // A raw # or ? would start a fragment or a query, so both are escaped in a path. Characters
    // beyond ASCII are escaped byte by byte: C3 A9 becomes %C3%A9.
    for (auto c : { Case { "/tmp/a b/x#1.png", "file:///tmp/a%20b/x%231.png" }, Case { "/", "file:///" },
             Case { "/caf\xc3\xa9?", "file:///caf%C3%A9%3F" } }) {
        SCOPED_TRACE(c.path);
        auto url = URL::fileURLWithPath(c.path);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->absoluteString(), c.url);
        EXPECT_TRUE(url->isFileURL());
        EXPECT_EQ(url->filePath(), c.path);
    }
    // The byte FF never occurs in UTF-8, so this path has no URL.
    EXPECT_EQ(URL::fileURLWithPath("/bad\xff"), std::nullopt);
    // Schemes are compared without regard to case.
    EXPECT_TRUE(URL::fromString("FILE:///x")->isFileURL());
    EXPECT_FALSE(URL::fromString("https://example.com/x")->isFileURL());
    EXPECT_EQ(URL::fromString("https://example.com/x")->filePath(), std::nullopt);
}

TEST(URLComponents, SplitsAURLIntoItsParts)
{
    auto components = URLComponents::fromString("https://user:pw@example.com:8443/a%20b/c?x=1&y#frag");
    ASSERT_TRUE(components);
    EXPECT_EQ(components->scheme(), "https");
    EXPECT_EQ(components->host(), "example.com");
    EXPECT_EQ(components->port(), "8443");
    EXPECT_EQ(components->percentEncodedPath(), "/a%20b/c");
    // path() decodes the escapes, whereas percentEncodedPath() gives them as written.
    EXPECT_EQ(components->path(), "/a b/c");
    EXPECT_EQ(components->percentEncodedQuery(), "x=1&y");
    EXPECT_EQ(components->percentEncodedFragment(), "frag");
    // The user and password must survive into the joined string as well.
    EXPECT_EQ(components->string(), "https://user:pw@example.com:8443/a%20b/c?x=1&y#frag");

    auto ipv6 = URLComponents::fromString("http://[::1]:80/");
    // The brackets belong to the encoded host. They keep the colons of the address apart from the
    // one before the port.
    EXPECT_EQ(ipv6->percentEncodedHost(), "[::1]");
    EXPECT_EQ(ipv6->string(), "http://[::1]:80/");

    auto noQuery = URLComponents::fromString("mailto:a@b.c");
    EXPECT_EQ(noQuery->scheme(), "mailto");
    // Without "//" there is no host, so everything after the scheme is the path.
    EXPECT_EQ(noQuery->percentEncodedHost(), std::nullopt);
    EXPECT_EQ(noQuery->percentEncodedPath(), "a@b.c");
    EXPECT_EQ(noQuery->queryItems(), std::nullopt);
}

TEST(URLComponents, ReadsQueryItems)
{
    // The query is split at each & first, then each piece at its first =, and only then decoded.
    // So "d=x%26y%3Dz" has the value "x&y=z", and "e=f=g" has the value "f=g". A piece without =
    // has no value, while "c=" has an empty one.
    auto components = URLComponents::fromString("s://h/?a=1&b&c=&d=x%26y%3Dz&=v&e=f=g");
    auto items = components->queryItems();
    ASSERT_TRUE(items);
    std::vector<URLQueryItem> expected { { "a", "1" }, { "b", std::nullopt }, { "c", "" }, { "d", "x&y=z" },
        { "", "v" }, { "e", "f=g" } };
    EXPECT_EQ(*items, expected);
    // A bare ? gives an empty list, unlike a URL without a query, which gives none.
    EXPECT_EQ(URLComponents::fromString("s://h/?")->queryItems(), std::vector<URLQueryItem>());
}

TEST(URLComponents, SettingQueryItemsEscapesWhatWouldSplitThem)
{
    struct Case {
        const char* text;
        const char* escaped;
    };
    // The characters & and = would split an item, # would end the query, and % would start an
    // escape. The row of punctuation that stays as it is shows that other reserved characters are
    // left alone.
    const Case cases[] = {
        { "plain-._~", "plain-._~" },
        { "a&b", "a%26b" },
        { "a=b", "a%3Db" },
        { "a#b", "a%23b" },
        { "50%", "50%25" },
        { "two words", "two%20words" },
        { "+!$'()*,;:@/?", "+!$'()*,;:@/?" },
        { "[]{}|\\^`\"<>", "%5B%5D%7B%7D%7C%5C%5E%60%22%3C%3E" },
        { "ü", "%C3%BC" },
        { "\n", "%0A" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(URLComponents::percentEncodedQueryItemText(c.text), c.escaped);
        auto components = URLComponents::fromString("s://h/p");
        // The same text serves as name and value, so escaping is checked on both sides of the =.
        components->setQueryItems(std::vector<URLQueryItem> { { c.text, c.text } });
        EXPECT_EQ(components->percentEncodedQuery(), std::string(c.escaped) + "=" + c.escaped);
        auto url = components->url();
        ASSERT_TRUE(url);
        // Reading the finished URL back must give the original text, which shows that escaping was
        // applied exactly once.
        auto back = URLComponents::fromURL(*url, false)->queryItems();
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, (std::vector<URLQueryItem> { { c.text, c.text } }));
    }
}

TEST(URLComponents, SettingQueryItemsReplacesTheQuery)
{
    auto components = URLComponents::fromString("s://h/p?old=1#top");
    components->setQueryItems(std::vector<URLQueryItem> { { "pt", "1" }, { "flag", std::nullopt } });
    EXPECT_EQ(components->string(), "s://h/p?pt=1&flag#top");
    // An empty list keeps the ? and only nullopt removes it. The fragment survives both.
    components->setQueryItems(std::vector<URLQueryItem> {});
    EXPECT_EQ(components->string(), "s://h/p?#top");
    components->setQueryItems(std::nullopt);
    EXPECT_EQ(components->string(), "s://h/p#top");
}

TEST(URLComponents, PercentEncodedQueryMustBeValid)
{
    auto components = URLComponents::fromString("s://h/p");
    EXPECT_TRUE(components->setPercentEncodedQuery("a=1&b=%20"));
    EXPECT_EQ(components->string(), "s://h/p?a=1&b=%20");
    EXPECT_FALSE(components->setPercentEncodedQuery("a b"));
    EXPECT_FALSE(components->setPercentEncodedQuery("50%"));
    EXPECT_FALSE(components->setPercentEncodedQuery("a#b"));
    // The three refused calls must leave the last accepted query in place.
    EXPECT_EQ(components->percentEncodedQuery(), "a=1&b=%20");
}

TEST(URLComponents, EmptyComponentsMakeNoURL)
{
    URLComponents empty;
    EXPECT_EQ(empty.string(), "");
    // Components without content join to an empty string, which URL::fromString refuses too.
    EXPECT_EQ(empty.url(), std::nullopt);
}
