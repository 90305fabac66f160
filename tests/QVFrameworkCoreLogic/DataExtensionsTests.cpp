#include "Platform/Foundation/Base64.h"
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
        EXPECT_EQ(hashSha1(std::string_view(c.text)), c.digest);
        EXPECT_EQ(hashSha1(dataFromString(c.text)), c.digest);
    }
}

TEST(DataExtensions, HexadecimalString)
{
    EXPECT_EQ(hexadecimalString(Data { 0x00, 0xAB }), "00ab");
    EXPECT_EQ(hexadecimalString(Data {}), "");
}

TEST(DataExtensions, AesMatchesTheLegacyVectors)
{
    // 32 zero key bytes, no plaintext: one block of padding.
    EXPECT_EQ(hexadecimalString(*aes256Encrypt(Data {}, std::string(32, '\0'))),
        "1f788fe6d86c317549697fbf0c07fa43");
    // An empty key is the same key; the key text ends at its first NUL.
    EXPECT_EQ(hexadecimalString(*aes256Encrypt(Data {}, "")), "1f788fe6d86c317549697fbf0c07fa43");
    EXPECT_EQ(aes256Encrypt(std::string_view("hello"), "secret"), "IQygnrZC6jdzDHgKfkME7A==");
    EXPECT_EQ(aes256Encrypt(std::string_view("hello"), std::string_view("secret\0ignored", 14)),
        "IQygnrZC6jdzDHgKfkME7A==");
    EXPECT_EQ(aes256Decrypt(*Foundation::base64Decoded("IQygnrZC6jdzDHgKfkME7A=="), "secret"),
        dataFromString("hello"));
}

TEST(DataExtensions, AesRoundTripsAndPadsToWholeBlocks)
{
    const std::string key = "0123456789abcdef0123456789abcdef"; // exactly 32 bytes
    for (std::size_t length : { 0u, 1u, 15u, 16u, 17u, 1000u }) {
        SCOPED_TRACE(length);
        Data plain(length, 0x5A);
        auto encrypted = aes256Encrypt(plain, key);
        ASSERT_TRUE(encrypted);
        EXPECT_EQ(encrypted->size(), 16 * (length / 16 + 1));
        EXPECT_EQ(aes256Decrypt(*encrypted, key), plain);
    }
}

TEST(DataExtensions, AesRefusesLongKeysAndBadInput)
{
    const std::string longKey(33, 'k');
    EXPECT_EQ(aes256Encrypt(dataFromString("x"), longKey), std::nullopt);
    EXPECT_EQ(aes256Decrypt(Data(16), longKey), std::nullopt);
    EXPECT_EQ(aes256Encrypt(std::string_view("x"), longKey), std::nullopt);
    EXPECT_EQ(aes256Encrypt(std::string_view("\xff"), "key"), std::nullopt); // not UTF-8 text

    auto encrypted = *aes256Encrypt(dataFromString("some secret text"), "right");
    // A wrong key almost always breaks the padding; it must never stop the program.
    auto wrong = aes256Decrypt(encrypted, "wrong");
    EXPECT_NE(wrong, dataFromString("some secret text"));
    EXPECT_EQ(aes256Decrypt(Data(15), "right"), std::nullopt); // not whole blocks
    EXPECT_EQ(aes256Decrypt(Data {}, "right"), std::nullopt);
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
    EXPECT_EQ(qvObjectFromJSONData(dataFromString("5")), std::nullopt);
    EXPECT_EQ(qvObjectFromJSONData(
                  dataFromString("5"), Foundation::JSONSerialization::ReadingOptions::fragmentsAllowed),
        5);

    EXPECT_EQ(qvData(Foundation::JSONObject::array({ 1, "a" })), dataFromString(R"([1,"a"])"));
    EXPECT_EQ(qvData(Foundation::JSONObject(5)), std::nullopt);
    EXPECT_EQ(qvData(Foundation::JSONObject("text"),
                  Foundation::JSONSerialization::WritingOptions::fragmentsAllowed),
        std::nullopt);
}
