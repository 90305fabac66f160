#pragma once

#include "Platform/Foundation/Coding/Data.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace CommonCrypto {

// The platform's one-shot digests and ciphers: what CC_SHA1 and CCCrypt (AES with PKCS#7 padding)
// do, and AES-256 in GCM mode. Each call may come from any thread; the first of them loads the
// crypto library (CryptoLibrary.h).

constexpr std::size_t sha1DigestSize = 20;
constexpr std::size_t aes256KeySize = 32;
constexpr std::size_t aesBlockSize = 16;
constexpr std::size_t gcmNonceSize = 12;
constexpr std::size_t gcmTagSize = 16;

using SHA1Digest = std::array<std::uint8_t, sha1DigestSize>;
using AES256Key = std::span<const std::uint8_t, aes256KeySize>;

enum class Operation { encrypt, decrypt };

// SHA-1 of the bytes; none when the digest fails.
std::optional<SHA1Digest> sha1(std::span<const std::uint8_t> bytes);

// AES-256 in CBC mode with PKCS#7 padding: the ciphertext is the input padded to whole blocks. None
// when the cipher fails, and when decrypting input that is not whole blocks or whose padding is
// wrong (a wrong key, changed bytes).
std::optional<Foundation::Data> aes256CBC(Operation operation, AES256Key key,
    std::span<const std::uint8_t, aesBlockSize> initializationVector, std::span<const std::uint8_t> input);

// AES-256-GCM: the ciphertext (as long as the plaintext) into `ciphertext`, and the tag that
// authenticates it with the associated data into `tag`. False when the cipher fails or the sizes do
// not match.
bool sealAES256GCM(AES256Key key, std::span<const std::uint8_t, gcmNonceSize> nonce,
    std::span<const std::uint8_t> associatedData, std::span<const std::uint8_t> plaintext,
    std::span<std::uint8_t> ciphertext, std::span<std::uint8_t, gcmTagSize> tag);
// The plaintext into `plaintext` (as long as the ciphertext); false, with `plaintext` cleared, when
// the tag does not match (changed bytes, another key, nonce or associated data).
bool openAES256GCM(AES256Key key, std::span<const std::uint8_t, gcmNonceSize> nonce,
    std::span<const std::uint8_t> associatedData, std::span<const std::uint8_t> ciphertext,
    std::span<const std::uint8_t, gcmTagSize> tag, std::span<std::uint8_t> plaintext);

} // namespace CommonCrypto
