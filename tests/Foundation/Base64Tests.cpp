/*
 * Checks the encoder and decoder against known pairs, over all byte values and with malformed
 * text. Decoding is strict: wrong length, misplaced padding, white space or a foreign character
 * gives nullopt for the whole text.
 */
#include "Platform/Foundation/Coding/Base64.h"

#include <gtest/gtest.h>

using namespace Foundation;

TEST(Base64, EncodesAndDecodesTheStandardVectors)
{
    // RFC 4648, section 10.
    struct Case {
        const char* plain;
        const char* encoded;
    } cases[] = {
        { "", "" },
        { "f", "Zg==" },
        { "fo", "Zm8=" },
        { "foo", "Zm9v" },
        { "foob", "Zm9vYg==" },
        { "fooba", "Zm9vYmE=" },
        { "foobar", "Zm9vYmFy" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(base64EncodedString(dataFromString(c.plain)), c.encoded);
        EXPECT_EQ(base64Decoded(c.encoded), dataFromString(c.plain));
    }
}

TEST(Base64, RoundTripsEveryByte)
{
    Data bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i));
    // 256 bytes are 85 groups of three and one byte over, which makes 86 * 4 = 344 characters,
    // long enough for line wrapping to show.
    std::string text = base64EncodedString(bytes);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(base64Decoded(text), bytes);
}

TEST(Base64, RefusesMalformedText)
{
    // The list includes the URL alphabet's "-" and two padded texts joined together.
    for (const char* text : { "Zg", "Zg=", "Z===", "====", "Zm9v\n", "Zm9-", "Zg==Zg==", " Zm9v" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(base64Decoded(text), std::nullopt);
    }
}
