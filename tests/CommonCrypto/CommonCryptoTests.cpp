/*
 * Checks SHA-1, AES-256 in CBC and GCM mode, and the loading of the library that backs them. Known
 * inputs are compared with published outputs, and round trips show that decrypting undoes
 * encrypting. Further tests damage a ciphertext, key, tag or buffer size and expect a refusal.
 * Small helpers turn hex text into bytes and back, and view stored bytes as the fixed-size keys
 * and vectors that the functions take.
 */
#include "Platform/CommonCrypto/CommonCrypto.h"
#include "Platform/CommonCrypto/CryptoLibrary.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

using namespace CommonCrypto;

namespace {

// Reads two digits per byte, so "0f10" gives 15 and 16. An odd digit at the end is ignored, and
// std::stoi throws when a pair doesn't start with a hex digit.
Foundation::Data fromHex(std::string_view hex)
{
    Foundation::Data bytes;
    for (std::size_t index = 0; index + 1 < hex.size(); index += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(index, 2)), nullptr, 16)));
    return bytes;
}

std::string toHex(std::span<const std::uint8_t> bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : bytes) {
        // The high four bits come first, then the low four: 0xa9 becomes "a9".
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0xF]);
    }
    return text;
}

const Foundation::Data cbcKey = fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Foundation::Data cbcVector = fromHex("000102030405060708090a0b0c0d0e0f");

// Reads aes256KeySize bytes without looking at the size of the data, so the caller must pass at
// least that many.
AES256Key keyOf(const Foundation::Data& key)
{
    return AES256Key(key.data(), aes256KeySize);
}

// The result points into the data passed in, which must hold at least aesBlockSize bytes and
// outlive the span.
std::span<const std::uint8_t, aesBlockSize> vectorOf(const Foundation::Data& vector)
{
    return std::span<const std::uint8_t, aesBlockSize>(vector.data(), aesBlockSize);
}

} // namespace

TEST(CommonCryptoSHA1, GivesThePublishedDigests)
{
    const std::string_view abc = "abc";
    auto digest = sha1({ reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size() });
    ASSERT_TRUE(digest);
    EXPECT_EQ(toHex(*digest), "a9993e364706816aba3e25717850c26c9cd0d89d");
    auto empty = sha1({});
    ASSERT_TRUE(empty);
    EXPECT_EQ(toHex(*empty), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(CommonCryptoAES256CBC, EncryptsThePublishedBlockAndPadsWithAWholeBlock)
{
    const auto plaintext = fromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    auto ciphertext = aes256CBC(Operation::encrypt, keyOf(cbcKey), vectorOf(cbcVector), plaintext);
    ASSERT_TRUE(ciphertext);
    // Padding is added even when the input already fills its blocks, so that decrypting can tell
    // it from data: 32 bytes become 48. Only the first 32 are compared with the published text,
    // which has no padding block.
    ASSERT_EQ(ciphertext->size(), 48u); // two blocks and the padding's own
    EXPECT_EQ(toHex(std::span(*ciphertext).first(32)),
        "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d");
    EXPECT_EQ(aes256CBC(Operation::decrypt, keyOf(cbcKey), vectorOf(cbcVector), *ciphertext), plaintext);

    // Short and empty inputs are padded to one block, and come back whole.
    for (const Foundation::Data& input : { Foundation::Data {}, Foundation::Data { 1, 2, 3 } }) {
        auto sealed = aes256CBC(Operation::encrypt, keyOf(cbcKey), vectorOf(cbcVector), input);
        ASSERT_TRUE(sealed);
        EXPECT_EQ(sealed->size(), aesBlockSize);
        EXPECT_EQ(aes256CBC(Operation::decrypt, keyOf(cbcKey), vectorOf(cbcVector), *sealed), input);
    }
}

TEST(CommonCryptoAES256CBC, RefusesToDecryptBrokenBlocksOrPadding)
{
    auto ciphertext
        = aes256CBC(Operation::encrypt, keyOf(cbcKey), vectorOf(cbcVector), Foundation::Data(20, 7));
    ASSERT_TRUE(ciphertext);
    // Not whole blocks.
    Foundation::Data cut(ciphertext->begin(), ciphertext->end() - 1);
    EXPECT_FALSE(aes256CBC(Operation::decrypt, keyOf(cbcKey), vectorOf(cbcVector), cut));
    // Another key: the last block's padding comes out wrong (for this key and input).
    Foundation::Data otherKey = cbcKey;
    // CBC carries no tag, so a wrong key shows only through malformed padding, and now and then a
    // wrong key gives valid padding by chance. Changing the key or input here may therefore turn
    // the expected refusal into a success.
    otherKey[0] ^= 1;
    EXPECT_FALSE(aes256CBC(Operation::decrypt, keyOf(otherKey), vectorOf(cbcVector), *ciphertext));
}

TEST(CommonCryptoAES256GCM, SealsThePublishedCasesAndOpensThem)
{
    // McGrew and Viega's published GCM test cases 13 (nothing to encrypt) and 14 (one zero block),
    // key and nonce all zeros.
    const Foundation::Data key(aes256KeySize, 0);
    const std::array<std::uint8_t, gcmNonceSize> nonce {};
    struct Case {
        Foundation::Data plaintext;
        const char* ciphertext;
        const char* tag;
    };
    for (const Case& known : { Case { {}, "", "530f8afbc74536b9a963b4f1c4cb738b" },
             Case { Foundation::Data(16, 0), "cea7403d4d606b6e074ec5d3baf39d18",
                 "d0d1c8a799996bf0265b98b5d48ab919" } }) {
        // The caller provides the output at its final size, since GCM adds no padding and the tag
        // is kept apart.
        Foundation::Data ciphertext(known.plaintext.size());
        std::array<std::uint8_t, gcmTagSize> tag {};
        ASSERT_TRUE(sealAES256GCM(keyOf(key), nonce, {}, known.plaintext, ciphertext, tag));
        EXPECT_EQ(toHex(ciphertext), known.ciphertext);
        EXPECT_EQ(toHex(tag), known.tag);
        // Filled with 0xAA because the second case's plaintext is all zeros: a buffer that was
        // never written must not pass for a correct result.
        Foundation::Data opened(ciphertext.size(), 0xAA);
        EXPECT_TRUE(openAES256GCM(keyOf(key), nonce, {}, ciphertext, tag, opened));
        EXPECT_EQ(opened, known.plaintext);
    }
}

TEST(CommonCryptoAES256GCM, OpensNothingChangedAndClearsWhatItRefused)
{
    const Foundation::Data key(aes256KeySize, 9);
    const std::array<std::uint8_t, gcmNonceSize> nonce { 1, 2, 3 };
    const Foundation::Data associated { 'i', 'd' };
    const Foundation::Data plaintext(40, 5);
    Foundation::Data ciphertext(plaintext.size());
    std::array<std::uint8_t, gcmTagSize> tag {};
    ASSERT_TRUE(sealAES256GCM(keyOf(key), nonce, associated, plaintext, ciphertext, tag));

    Foundation::Data opened(plaintext.size());
    Foundation::Data changed = ciphertext;
    // One flipped bit is enough; the tag covers the whole ciphertext, so opening must fail and
    // leave zeros in the output.
    changed[3] ^= 1;
    EXPECT_FALSE(openAES256GCM(keyOf(key), nonce, associated, changed, tag, opened));
    EXPECT_EQ(opened, Foundation::Data(plaintext.size(), 0)); // nothing of the forged plaintext is left
    // The associated data isn't encrypted but is covered by the tag, so "ix" in place of "id" must
    // be refused although ciphertext and tag are intact.
    EXPECT_FALSE(openAES256GCM(keyOf(key), nonce, Foundation::Data { 'i', 'x' }, ciphertext, tag, opened));
    auto otherTag = tag;
    otherTag[0] ^= 1;
    EXPECT_FALSE(openAES256GCM(keyOf(key), nonce, associated, ciphertext, otherTag, opened));
    // Output of another size than the input.
    Foundation::Data shortOutput(plaintext.size() - 1);
    EXPECT_FALSE(openAES256GCM(keyOf(key), nonce, associated, ciphertext, tag, shortOutput));
    EXPECT_FALSE(sealAES256GCM(keyOf(key), nonce, associated, plaintext, shortOutput, tag));

    // The unchanged input still opens after all the refusals. As the refused seal above was given
    // the same tag as its output, this also needs that call to have left the tag alone.
    EXPECT_TRUE(openAES256GCM(keyOf(key), nonce, associated, ciphertext, tag, opened));
    EXPECT_EQ(opened, plaintext);
}

TEST(CryptoLibrary, LiesBesideThisLibraryAndIsLoadedOnceForTheProcess)
{
    auto path = CryptoLibrary::path();
    EXPECT_EQ(path.filename(), "libPlatformCommonCryptoOpenSSL.so");
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    const CryptoLibrary& shared = CryptoLibrary::shared();
    // Compares addresses, not contents: loading the same path again must return the very object
    // that shared() returns.
    EXPECT_EQ(&CryptoLibrary::load(path), &shared);
    EXPECT_EQ(&CryptoLibrary::shared(), &shared);
}

TEST(CryptoLibraryDeathTest, OneThatCannotBeLoadedStopsTheProgramSayingWhy)
{
    // EXPECT_DEATH runs the call in a child process, so the abort doesn't end the test run, and
    // matches the pattern against what the child wrote to stderr.
    auto missing = CryptoLibrary::path().parent_path() / "no-such-crypto-library.so";
    EXPECT_DEATH(CryptoLibrary::load(missing),
        "Fatal error: the crypto library cannot be loaded: .*no-such-crypto-library\\.so: cannot open shared "
        "object file");
    // This library exists and loads, so the failure comes one step later, when the expected symbol
    // isn't found in it.
    EXPECT_DEATH(CryptoLibrary::load("libc.so.6"),
        "Fatal error: the crypto library libc\\.so\\.6 gives no orvane_commoncrypto_library");
}
