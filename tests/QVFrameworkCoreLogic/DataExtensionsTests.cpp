/*
 * Checks hashing, hexadecimal text and JSON conversion on byte data against expected values
 * written out in full. The JSON cases run in both directions and show that unusable input comes
 * back as an empty optional.
 */
#include "Platform/Foundation/Coding/Base64.h"
#include "QVFrameworkCoreLogic/Extensions/DataExtensions.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace QVFrameworkCoreLogic;
using Foundation::Data;
using Foundation::dataFromString;

TEST(DataExtensions, Sha1MatchesThePublishedDigests)
{
    struct Case {
        const char* text;
        const char* digest;
    } cases[] = {
        { "", "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
        { "abc", "a9993e364706816aba3e25717850c26c9cd0d89d" },
        { "caf\u00e9", "f424452a9673918c6f09b0cdd35b20be8e6ae7d7" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The text view and the Data overload must agree. The third text has a non-ASCII letter,
        // so its digest depends on the encoded bytes.
        EXPECT_EQ(hashSha1(std::string_view(c.text)), c.digest);
        EXPECT_EQ(hashSha1(dataFromString(c.text)), c.digest);
    }
}

TEST(DataExtensions, HexadecimalString)
{
    EXPECT_EQ(hexadecimalString(Data { 0x00, 0xAB }), "00ab");
    EXPECT_EQ(hexadecimalString(Data {}), "");
}

TEST(DataExtensions, JsonBytesInAndOut)
{
    auto object = qvObjectFromJSONData(dataFromString(R"({"a":1})"));
    ASSERT_TRUE(object);
    EXPECT_EQ((*object)["a"], 1);
    auto mutableObject = qvMutableObjectFromJSONData(dataFromString(R"({"a":1})"));
    ASSERT_TRUE(mutableObject);
    (*mutableObject)["b"] = 2;
    EXPECT_EQ(mutableObject->size(), 2u);
    EXPECT_EQ(qvObjectFromJSONData(dataFromString("{")), std::nullopt);
    // A bare number is a fragment: refused by default, read as 5 once fragmentsAllowed is passed.
    EXPECT_EQ(qvObjectFromJSONData(dataFromString("5")), std::nullopt);
    EXPECT_EQ(qvObjectFromJSONData(
                  dataFromString("5"), Foundation::JSONSerialization::ReadingOptions::fragmentsAllowed),
        5);

    EXPECT_EQ(qvData(Foundation::JSONObject::array({ 1, "a" })), dataFromString(R"([1,"a"])"));
    EXPECT_EQ(qvData(Foundation::JSONObject(5)), std::nullopt);
    // Writing is stricter than reading: a top-level string gives nothing even with
    // fragmentsAllowed.
    EXPECT_EQ(qvData(Foundation::JSONObject("text"),
                  Foundation::JSONSerialization::WritingOptions::fragmentsAllowed),
        std::nullopt);
}
