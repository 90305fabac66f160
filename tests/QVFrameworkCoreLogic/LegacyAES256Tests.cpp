/*
 * Pins AES-256 encryption and decryption to fixed vectors, then checks round trips, refused input
 * and the log lines of failures. Encryption comes in two forms: bytes give raw cipher bytes, text
 * gives Base64. A failure is an empty optional, so the tests compare with nullopt, and dereference
 * a result directly where the input is known to be acceptable.
 */
#include "CapturedLog.h"
#include "Platform/Foundation/Coding/Base64.h"
#include "QVFrameworkCoreLogic/Extensions/DataExtensions.h"
#include "QVFrameworkCoreLogic/Extensions/LegacyAES256.h"

#include <gtest/gtest.h>

using namespace QVFrameworkCoreLogic;
using namespace QVFrameworkCoreLogic::Legacy;
using Foundation::Data;
using Foundation::dataFromString;

TEST(LegacyAES256, AesMatchesTheLegacyVectors)
{
    // 32 zero key bytes, no plaintext: one block of padding.
    EXPECT_EQ(hexadecimalString(*aes256Encrypt(Data {}, std::string(32, '\0'))),
        "1f788fe6d86c317549697fbf0c07fa43");
    // An empty key is the same key; the key text ends at its first NUL.
    EXPECT_EQ(hexadecimalString(*aes256Encrypt(Data {}, "")), "1f788fe6d86c317549697fbf0c07fa43");
    // The 24 Base64 characters stand for 16 bytes, the single block that holds the five bytes of
    // "hello" and their padding.
    EXPECT_EQ(aes256Encrypt(std::string_view("hello"), "secret"), "IQfgcjEA5eujKKaPcsBN6X==");
    // The explicit length of 14 keeps the NUL and the seven characters after it inside the view;
    // built from the literal alone, the view would already end after "secret".
    EXPECT_EQ(aes256Encrypt(std::string_view("hello"), std::string_view("secret\0ignored", 14)),
        "IQfgcjEA5eujKKaPcsBN6X==");
    EXPECT_EQ(aes256Decrypt(*Foundation::base64Decoded("IQfgcjEA5eujKKaPcsBN6X=="), "secret"),
        dataFromString("hello"));
}

TEST(LegacyAES256, AesRoundTripsAndPadsToWholeBlocks)
{
    const std::string key = "0123456789abcdef0123456789abcdef"; // exactly 32 bytes
    // The lengths sit on both sides of the 16-byte block border.
    for (std::size_t length : { 0u, 1u, 15u, 16u, 17u, 1000u }) {
        SCOPED_TRACE(length);
        Data plain(length, 0x5A);
        auto encrypted = aes256Encrypt(plain, key);
        ASSERT_TRUE(encrypted);
        // Padding is added even when the text fills its blocks: 15 bytes give 16, but 16 bytes
        // give 32, and 1000 bytes give 16 * 63 = 1008.
        EXPECT_EQ(encrypted->size(), 16 * (length / 16 + 1));
        EXPECT_EQ(aes256Decrypt(*encrypted, key), plain);
    }
}

TEST(LegacyAES256, AesRefusesLongKeysAndBadInput)
{
    // One byte over the limit of 32.
    const std::string longKey(33, 'k');
    EXPECT_EQ(aes256Encrypt(dataFromString("x"), longKey), std::nullopt);
    EXPECT_EQ(aes256Decrypt(Data(16), longKey), std::nullopt);
    EXPECT_EQ(aes256Encrypt(std::string_view("x"), longKey), std::nullopt);
    EXPECT_EQ(aes256Encrypt(std::string_view("\xff"), "key"), std::nullopt); // not UTF-8 text

    auto encrypted = *aes256Encrypt(dataFromString("some secret text"), "right");
    // A wrong key almost always breaks the padding; it must never stop the program.
    auto wrong = aes256Decrypt(encrypted, "wrong");
    // By chance the wrong key can leave valid padding and so return some bytes, which is why this
    // asks for a different result and not for nullopt.
    EXPECT_NE(wrong, dataFromString("some secret text"));
    EXPECT_EQ(aes256Decrypt(Data(15), "right"), std::nullopt); // not whole blocks
    EXPECT_EQ(aes256Decrypt(Data {}, "right"), std::nullopt);
}

TEST(LegacyAES256, EachFailureIsLoggedWithoutTheKey)
{
    const std::string longKey = "a key that is much longer than thirty-two bytes";
    auto encrypted = *aes256Encrypt(dataFromString("some secret text"), "right key");
    // Created after the setup encryption, so that the captured lines belong to the calls below.
    CoreLogicTesting::CapturedLog log;
    EXPECT_EQ(aes256Encrypt(dataFromString("x"), longKey), std::nullopt);
    EXPECT_EQ(aes256Decrypt(Data(15), "right key"), std::nullopt);
    // Expecting nullopt works because text and keys are fixed; with other values the padding could
    // happen to look valid.
    EXPECT_EQ(aes256Decrypt(encrypted, "wrong key"), std::nullopt);
    // The successful call adds no line, so four calls leave three lines.
    EXPECT_EQ(aes256Decrypt(encrypted, "right key"), dataFromString("some secret text"));
    auto lines = log.moduleErrors(logCategory);
    EXPECT_EQ(lines,
        (std::vector<std::string> { "AES256: a key longer than 32 bytes was refused",
            "Failed to Encrypt with AES256 (-4303)", "Failed to Encrypt with AES256 (-4304)" }));
    for (const auto& line : lines) {
        // Searches for "key that", a piece of the long key, because the refusal message itself
        // contains the word "key".
        EXPECT_EQ(line.find("key that"), std::string::npos) << line;
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
}
