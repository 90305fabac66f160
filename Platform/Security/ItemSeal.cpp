#include "Platform/Security/ItemSeal.h"

#include "Platform/Swift/CHandlesOpenSSL.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

namespace Security {

namespace {

constexpr std::uint8_t s_format = 1;
constexpr std::size_t s_nonceSize = 12;
constexpr std::size_t s_tagSize = 16;

using Context = Swift::CipherContextHandle;

// EVP lengths are ints; larger values are refused.
bool fitsInt(std::size_t size)
{
    return size < (std::size_t { 1 } << 30);
}

} // namespace

ItemSeal::ItemSeal(const Key& key)
    : m_key(key)
{ }

ItemSeal::~ItemSeal()
{
    OPENSSL_cleanse(m_key.data(), m_key.size());
}

std::optional<ItemSeal::Key> ItemSeal::makeKey()
{
    Key key;
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
        return std::nullopt;
    return key;
}

std::optional<Foundation::Data> ItemSeal::seal(
    std::span<const std::uint8_t> plaintext, std::span<const std::uint8_t> associatedData) const
{
    if (!fitsInt(plaintext.size()) || !fitsInt(associatedData.size()))
        return std::nullopt;
    Foundation::Data sealed(1 + s_nonceSize + plaintext.size() + s_tagSize);
    sealed[0] = s_format;
    std::uint8_t* nonce = sealed.data() + 1;
    std::uint8_t* ciphertext = nonce + s_nonceSize;
    std::uint8_t* tag = ciphertext + plaintext.size();
    if (RAND_bytes(nonce, static_cast<int>(s_nonceSize)) != 1)
        return std::nullopt;

    Context context(EVP_CIPHER_CTX_new());
    int length = 0;
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, m_key.data(), nonce) != 1)
        return std::nullopt;
    if (!associatedData.empty()
        && EVP_EncryptUpdate(context.get(), nullptr, &length, associatedData.data(),
               static_cast<int>(associatedData.size()))
            != 1)
        return std::nullopt;
    if (!plaintext.empty()
        && EVP_EncryptUpdate(
               context.get(), ciphertext, &length, plaintext.data(), static_cast<int>(plaintext.size()))
            != 1)
        return std::nullopt;
    std::uint8_t rest[16]; // GCM writes nothing at the end
    if (EVP_EncryptFinal_ex(context.get(), rest, &length) != 1)
        return std::nullopt;
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(s_tagSize), tag) != 1)
        return std::nullopt;
    return sealed;
}

std::optional<Foundation::Data> ItemSeal::open(
    std::span<const std::uint8_t> sealed, std::span<const std::uint8_t> associatedData) const
{
    if (sealed.size() < 1 + s_nonceSize + s_tagSize || sealed[0] != s_format || !fitsInt(sealed.size())
        || !fitsInt(associatedData.size()))
        return std::nullopt;
    const std::uint8_t* nonce = sealed.data() + 1;
    const std::uint8_t* ciphertext = nonce + s_nonceSize;
    std::size_t ciphertextSize = sealed.size() - 1 - s_nonceSize - s_tagSize;
    const std::uint8_t* tag = ciphertext + ciphertextSize;

    Context context(EVP_CIPHER_CTX_new());
    int length = 0;
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, m_key.data(), nonce) != 1)
        return std::nullopt;
    if (!associatedData.empty()
        && EVP_DecryptUpdate(context.get(), nullptr, &length, associatedData.data(),
               static_cast<int>(associatedData.size()))
            != 1)
        return std::nullopt;
    Foundation::Data plaintext(ciphertextSize);
    if (ciphertextSize > 0
        && EVP_DecryptUpdate(
               context.get(), plaintext.data(), &length, ciphertext, static_cast<int>(ciphertextSize))
            != 1)
        return std::nullopt;
    if (EVP_CIPHER_CTX_ctrl(
            context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(s_tagSize), const_cast<std::uint8_t*>(tag))
        != 1)
        return std::nullopt;
    std::uint8_t rest[16]; // GCM writes nothing at the end
    if (EVP_DecryptFinal_ex(context.get(), rest, &length) != 1) {
        OPENSSL_cleanse(plaintext.data(), plaintext.size());
        return std::nullopt;
    }
    return plaintext;
}

} // namespace Security
