/*
 * Encrypts single values with AES-256-GCM under a key copied into the object. Sealing lays out one
 * buffer and lets the cipher write straight into it; opening finds the same pieces by the same
 * offsets, so the two must change together. A failure in either gives an empty optional without a
 * reason.
 */
#include "Platform/Security/ItemSeal.h"

#include "Platform/CommonCrypto/CommonCrypto.h"
#include "Platform/Security/RandomBytes.h"

#include <string.h>

namespace Security {

namespace {

constexpr std::uint8_t s_format = 1;
constexpr std::size_t s_nonceSize = CommonCrypto::gcmNonceSize;
constexpr std::size_t s_tagSize = CommonCrypto::gcmTagSize;

// Values and identities of a gigabyte or more are refused.
bool withinSealLimit(std::size_t size)
{
    return size < (std::size_t { 1 } << 30);
}

} // namespace

ItemSeal::ItemSeal(const Key& key)
    : m_key(key)
{ }

ItemSeal::~ItemSeal()
{
    // A plain memset could be optimised away here, since the key is not read again.
    explicit_bzero(m_key.data(), m_key.size());
}

std::optional<ItemSeal::Key> ItemSeal::makeKey()
{
    Key key;
    if (!copyRandomBytes(key))
        return std::nullopt;
    return key;
}

std::optional<Foundation::Data> ItemSeal::seal(
    std::span<const std::uint8_t> plaintext, std::span<const std::uint8_t> associatedData) const
{
    if (!withinSealLimit(plaintext.size()) || !withinSealLimit(associatedData.size()))
        return std::nullopt;
    // The overhead is 1 + 12 + 16 = 29 bytes, so a 5-byte value seals to 34.
    Foundation::Data sealed(1 + s_nonceSize + plaintext.size() + s_tagSize);
    sealed[0] = s_format;
    std::uint8_t* nonce = sealed.data() + 1;
    std::uint8_t* ciphertext = nonce + s_nonceSize;
    std::uint8_t* tag = ciphertext + plaintext.size();
    // GCM loses its protection when a nonce repeats under one key, so a failed draw ends the call
    // before anything is encrypted.
    if (!copyRandomBytes({ nonce, s_nonceSize })
        || !CommonCrypto::sealAES256GCM(m_key, std::span<const std::uint8_t, s_nonceSize>(nonce, s_nonceSize),
            associatedData, plaintext, { ciphertext, plaintext.size() },
            std::span<std::uint8_t, s_tagSize>(tag, s_tagSize)))
        return std::nullopt;
    return sealed;
}

std::optional<Foundation::Data> ItemSeal::open(
    std::span<const std::uint8_t> sealed, std::span<const std::uint8_t> associatedData) const
{
    // The size test must come first: it keeps sealed[0] inside the span and the subtraction below
    // from wrapping. Exactly 29 bytes is accepted, as a sealed empty value.
    if (sealed.size() < 1 + s_nonceSize + s_tagSize || sealed[0] != s_format
        || !withinSealLimit(sealed.size()) || !withinSealLimit(associatedData.size()))
        return std::nullopt;
    const std::uint8_t* nonce = sealed.data() + 1;
    const std::uint8_t* ciphertext = nonce + s_nonceSize;
    std::size_t ciphertextSize = sealed.size() - 1 - s_nonceSize - s_tagSize;
    const std::uint8_t* tag = ciphertext + ciphertextSize;

    Foundation::Data plaintext(ciphertextSize);
    if (!CommonCrypto::openAES256GCM(m_key, std::span<const std::uint8_t, s_nonceSize>(nonce, s_nonceSize),
            associatedData, { ciphertext, ciphertextSize },
            std::span<const std::uint8_t, s_tagSize>(tag, s_tagSize), plaintext))
        return std::nullopt;
    return plaintext;
}

} // namespace Security
