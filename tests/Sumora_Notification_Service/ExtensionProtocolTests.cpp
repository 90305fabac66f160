/*
 * Turns single lines of JSON text into typed inputs and turns contents back into answer lines,
 * checking both directions. Protocol::parse gives a variant holding a request, an expiry, a blank
 * or a malformed line with its reason, and the tests pick the alternative before looking inside
 * it. deliveredLine and errorLine produce the answers, which are compared as exact text where
 * order or digits matter and parsed again elsewhere. A request also carries numberTexts, which has
 * to be handed to deliveredLine for integers beyond 64 bits to come out with their own digits.
 */
#include "Platform/UserNotifications/MutableNotificationContent.h"
#include "Sumora_Notification_Service/ExtensionProtocol.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Protocol = Sumora_Notification_Service::ExtensionProtocol;
using nlohmann::json;

TEST(ExtensionProtocol, ReadsRequestsWithTheirDefaults)
{
    auto input = Protocol::parse(
        R"({"identifier":"n1","content":{"title":"T","subtitle":"S","body":"B","categoryIdentifier":"CTNotification",)"
        R"("threadIdentifier":"th","userInfo":{"ct_mediaUrl":"https://x.invalid/a.png","n":[1,null,{"k":true}]}}})");
    // The pointer reaches into input, so input has to stay a named variable for as long as request
    // is used.
    auto* request = std::get_if<Protocol::Request>(&input);
    ASSERT_TRUE(request);
    const auto& content = *request->request->content();
    EXPECT_EQ(request->request->identifier(), "n1");
    EXPECT_EQ(content.title(), "T");
    EXPECT_EQ(content.subtitle(), "S");
    EXPECT_EQ(content.body(), "B");
    EXPECT_EQ(content.categoryIdentifier(), "CTNotification");
    EXPECT_EQ(content.threadIdentifier(), "th");
    EXPECT_EQ(content.userInfo()["n"], json::parse(R"([1,null,{"k":true}])"));

    // Only the identifier is required: a request without "content" gets one equal to a freshly
    // created content.
    auto bare = Protocol::parse(R"({"identifier":"b"})");
    ASSERT_TRUE(std::holds_alternative<Protocol::Request>(bare));
    EXPECT_TRUE(std::get<Protocol::Request>(bare).request->content()->isEqual(
        *UserNotifications::MutableNotificationContent::create()));

    // Spaces around the object are accepted, whereas other text after it is refused in the next
    // test.
    auto expire = Protocol::parse(R"(  {"expire":"n1"}  )");
    ASSERT_TRUE(std::holds_alternative<Protocol::Expire>(expire));
    EXPECT_EQ(std::get<Protocol::Expire>(expire).identifier, "n1");
    EXPECT_TRUE(std::holds_alternative<Protocol::Blank>(Protocol::parse(" \t\r")));
}

TEST(ExtensionProtocol, RefusesMalformedLinesSayingWhy)
{
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        { "not json", "the line is not a JSON object" },
        { R"({"identifier":"a"} trailing)", "the line is not a JSON object" },
        { R"(["identifier"])", "the line is not a JSON object" },
        { "\"just text\"", "the line is not a JSON object" },
        { "{\"identifier\":\"\xff\"}", "the line is not valid UTF-8" },
        { "{\"identifier\":\"a\"}\xc3", "the line is not valid UTF-8" },
        { "{\"identifier\":\"\xed\xa0\x80\"}", "the line is not valid UTF-8" }, // a surrogate's bytes
        { R"({"identifier":"\ud800"})", "the line escapes a lone UTF-16 surrogate (U+D800 to U+DFFF)" },
        { R"({"identifier":"a\udfffb"})", "the line escapes a lone UTF-16 surrogate (U+D800 to U+DFFF)" },
        { R"({"identifier":"\ud800\u0041"})", "the line escapes a lone UTF-16 surrogate (U+D800 to U+DFFF)" },
        { R"({})", "a request needs an \"identifier\"" },
        { R"({"identifier":""})", "a request needs an \"identifier\"" }, // no expire line could name it
        { R"({"identifier":7})", "\"identifier\" must be a string" },
        { R"({"identifier":"a","extra":1})", "the request has an unknown key \"extra\"" },
        { R"({"identifier":"a","content":[]})", "\"content\" must be an object" },
        { R"({"identifier":"a","content":{"title":1}})", "\"content.title\" must be a string" },
        { R"({"identifier":"a","content":{"userInfo":"x"}})", "\"content.userInfo\" must be an object" },
        { R"({"identifier":"a","content":{"attachments":[]}})",
            "\"content\" has an unknown key \"attachments\"" },
        { R"({"expire":1})", "an expire line is {\"expire\":\"IDENTIFIER\"}" },
        { R"({"expire":"a","identifier":"a"})", "an expire line is {\"expire\":\"IDENTIFIER\"}" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto input = Protocol::parse(c.line);
        auto* malformed = std::get_if<Protocol::Malformed>(&input);
        ASSERT_TRUE(malformed);
        EXPECT_EQ(malformed->message, c.message);
        // The answer is one JSON object with the message.
        EXPECT_EQ(json::parse(Protocol::errorLine(malformed->message)), (json { { "error", c.message } }));
    }
    // The wrapping adds 17 characters to maximumLineLength, so the line is over the limit although
    // it is otherwise a well-formed request. Only its length can be the cause of the refusal.
    std::string tooLong = R"({"identifier":")" + std::string(Protocol::maximumLineLength, 'x') + "\"}";
    EXPECT_EQ(
        std::get<Protocol::Malformed>(Protocol::parse(tooLong)).message, "the line is longer than 1 MiB");
}

TEST(ExtensionProtocol, WritesADeliveredContentWithEveryFieldInOrder)
{
    auto content = UserNotifications::MutableNotificationContent::create();
    content->setTitle("T \"q\"");
    content->setBody("caf\xc3\xa9");
    // The keys are given as b, a and expected as a, b, because a json object keeps its keys
    // sorted. The null value must be written too, not left out.
    content->setUserInfo({ { "b", 2 }, { "a", nullptr } });
    EXPECT_EQ(Protocol::deliveredLine("id/1", *content),
        R"({"identifier":"id/1","content":{"title":"T \"q\"","subtitle":"","body":"café","categoryIdentifier":"",)"
        R"("threadIdentifier":"","userInfo":{"a":null,"b":2},"attachments":[]}})");
}

TEST(ExtensionProtocol, RefusesNumbersOutOfRangeAndNestingTooDeepEachSayingSo)
{
    // Three objects surround the arrays: the line, "content" and "userInfo". So nested(509) is 509
    // + 3 = 512 levels deep and still passes, while nested(510) reaches 513 and is refused.
    auto nested = [](int levels) {
        return R"({"identifier":"a","content":{"userInfo":{"k":)" + std::string(levels, '[')
            + std::string(levels, ']') + "}}}";
    };
    struct Case {
        // The line is an owning string here because nested() returns a temporary, to which a plain
        // pointer would dangle.
        std::string line;
        const char* message; // none: a request
    };
    // The limits on numbers and depth are reported ahead of the line's shape: "[1e400]" is no
    // object either, and the run of opening braces is not even complete JSON, yet each gets the
    // more specific message.
    const Case cases[] = {
        { R"({"identifier":"a","content":{"userInfo":{"k":1e400}}})",
            "the line has a number too large to represent" },
        { R"({"identifier":"a","content":{"userInfo":{"k":[-1E+400]}}})",
            "the line has a number too large to represent" },
        { "[1e400]", "the line has a number too large to represent" },
        { R"({"identifier":"a","content":{"userInfo":{"k":1e-400}}})", nullptr }, // rounds to 0
        { nested(509), nullptr }, // 512 levels in all
        { nested(510), "the line nests deeper than 512 levels" },
        { "[" + std::string(100000, '{'), "the line nests deeper than 512 levels" },
    };
    for (const auto& c : cases) {
        // Cut short because one of the lines has over 100000 characters, which would swamp a
        // failure report.
        SCOPED_TRACE(c.line.substr(0, 80));
        auto input = Protocol::parse(c.line);
        if (!c.message) {
            EXPECT_TRUE(std::holds_alternative<Protocol::Request>(input));
            continue;
        }
        auto* malformed = std::get_if<Protocol::Malformed>(&input);
        ASSERT_TRUE(malformed);
        EXPECT_EQ(malformed->message, c.message);
    }
}

TEST(ExtensionProtocol, GivesBackTheDigitsOfIntegersTooLargeForADouble)
{
    const std::string big = "123456789012345678901234567890";
    const std::string negative = "-98765432109876543210987654321";
    // Nineteen digits: below the least 64-bit integer, yet too short to be above the largest.
    const std::string justBelow = "-9223372036854775809";
    const std::string nineteenNines = "-9999999999999999999";
    // The integers sit at both sides of what 64 bits can hold: 18446744073709551615 is the largest
    // unsigned value and -9223372036854775808 the least signed one, so those two need no kept
    // text. The others are beyond the range, one of them inside an array and one under a key
    // containing a slash. The long digits in "text" are a string and must keep their quotes.
    auto input = Protocol::parse(R"({"identifier":"n","content":{"userInfo":{"a/b":)" + big + R"(,"list":[1,)"
        + negative + R"(,1.5e300],"small":18446744073709551615,"least":-9223372036854775808,"below":)"
        + justBelow + R"(,"nines":)" + nineteenNines + R"(,"text":"12345678901234567890123"}}})");
    auto* request = std::get_if<Protocol::Request>(&input);
    ASSERT_TRUE(request);
    const auto& userInfo = request->request->content()->userInfo();
    EXPECT_DOUBLE_EQ(userInfo["a/b"].get<double>(), 1.2345678901234568e29); // what the SDK sees
    auto line = Protocol::deliveredLine("n", *request->request->content(), request->numberTexts);
    // Keys come out sorted, so "below" precedes "least". Only the integers keep their spelling:
    // 1.5e300 is written from its double and becomes 1.5e+300.
    EXPECT_NE(line.find(R"("userInfo":{"a/b":)" + big + R"(,"below":)" + justBelow
                  + R"(,"least":-9223372036854775808,"list":[1,)" + negative + R"(,1.5e+300],"nines":)"
                  + nineteenNines + R"(,"small":18446744073709551615,"text":"12345678901234567890123"})"),
        std::string::npos)
        << line;
    EXPECT_EQ(json::parse(line)["identifier"], "n");

    // A value the base class changed is written as it is now.
    auto changed = request->request->content()->mutableCopy();
    // This is a copy, so the edit takes effect only through setUserInfo.
    auto info = changed->userInfo();
    info["a/b"] = 7;
    changed->setUserInfo(info);
    auto changedLine = Protocol::deliveredLine("n", *changed, request->numberTexts);
    EXPECT_NE(changedLine.find(R"("a/b":7,)"), std::string::npos) << changedLine;
    // Changing one value must not cost its neighbours their digits: the untouched integer in
    // "list" is still written in full.
    EXPECT_NE(changedLine.find(negative), std::string::npos);
}
