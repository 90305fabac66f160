// The crypto library's one instance: CommonCrypto's digests and ciphers over OpenSSL's EVP interface.
#include "Platform/CommonCrypto/CryptoLibrary.h"
#include "Platform/Swift/CHandlesOpenSSL.h"

#include <algorithm>
#include <openssl/crypto.h>

namespace CommonCrypto {

namespace {

using Context = Swift::CipherContextHandle;

// EVP lengths are ints: longer inputs go in pieces.
constexpr std::size_t s_piece = std::size_t { 1 } << 30;

// Feeds the input to the cipher a piece at a time, its output after the `written` bytes already put
// out (counted on); with no output, the input is GCM's associated data. False when a piece fails.
bool feed(
    EVP_CIPHER_CTX* context, std::span<const std::uint8_t> input, std::uint8_t* output, std::size_t& written)
{
    for (std::size_t offset = 0; offset < input.size(); offset += s_piece) {
        int length = static_cast<int>(std::min(s_piece, input.size() - offset));
        int produced = 0;
        if (EVP_CipherUpdate(
                context, output ? output + written : nullptr, &produced, input.data() + offset, length)
            != 1)
            return false;
        written += static_cast<std::size_t>(produced);
    }
    return true;
}

// Starts AES-256-GCM in the direction and feeds it the associated data, then the input into `output`
// (as long as the input); false when a step fails.
bool runGCM(EVP_CIPHER_CTX* context, Operation operation, AES256Key key,
    std::span<const std::uint8_t, gcmNonceSize> nonce, std::span<const std::uint8_t> associatedData,
    std::span<const std::uint8_t> input, std::span<std::uint8_t> output)
{
    std::size_t associated = 0;
    std::size_t written = 0;
    return output.size() == input.size()
        && EVP_CipherInit_ex(context, EVP_aes_256_gcm(), nullptr, key.data(), nonce.data(),
               operation == Operation::encrypt ? 1 : 0)
        == 1
        && feed(context, associatedData, nullptr, associated) && feed(context, input, output.data(), written)
        && written == output.size();
}

class OpenSSLCryptoLibrary final : public CryptoLibrary {
public:
    static const OpenSSLCryptoLibrary& instance()
    {
        static const OpenSSLCryptoLibrary library;
        return library;
    }

    std::optional<SHA1Digest> sha1(std::span<const std::uint8_t> bytes) const override
    {
        SHA1Digest digest {};
        unsigned int length = 0;
        if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1
            || length != digest.size())
            return std::nullopt;
        return digest;
    }

    std::optional<Foundation::Data> aes256CBC(Operation operation, AES256Key key,
        std::span<const std::uint8_t, aesBlockSize> initializationVector,
        std::span<const std::uint8_t> input) const override
    {
        Context context(EVP_CIPHER_CTX_new());
        if (!context
            || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(),
                   initializationVector.data(), operation == Operation::encrypt ? 1 : 0)
                != 1)
            return std::nullopt;
        Foundation::Data output(input.size() + aesBlockSize);
        std::size_t written = 0;
        bool ok = feed(context.get(), input, output.data(), written);
        int produced = 0;
        if (!ok || EVP_CipherFinal_ex(context.get(), output.data() + written, &produced) != 1) {
            OPENSSL_cleanse(output.data(), output.size());
            return std::nullopt;
        }
        output.resize(written + static_cast<std::size_t>(produced));
        return output;
    }

    bool sealAES256GCM(AES256Key key, std::span<const std::uint8_t, gcmNonceSize> nonce,
        std::span<const std::uint8_t> associatedData, std::span<const std::uint8_t> plaintext,
        std::span<std::uint8_t> ciphertext, std::span<std::uint8_t, gcmTagSize> tag) const override
    {
        Context context(EVP_CIPHER_CTX_new());
        std::uint8_t rest[aesBlockSize]; // GCM writes nothing at the end
        int length = 0;
        return context
            && runGCM(context.get(), Operation::encrypt, key, nonce, associatedData, plaintext, ciphertext)
            && EVP_CipherFinal_ex(context.get(), rest, &length) == 1
            && EVP_CIPHER_CTX_ctrl(
                   context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(tag.size()), tag.data())
            == 1;
    }

    bool openAES256GCM(AES256Key key, std::span<const std::uint8_t, gcmNonceSize> nonce,
        std::span<const std::uint8_t> associatedData, std::span<const std::uint8_t> ciphertext,
        std::span<const std::uint8_t, gcmTagSize> tag, std::span<std::uint8_t> plaintext) const override
    {
        if (plaintext.size() != ciphertext.size())
            return false;
        Context context(EVP_CIPHER_CTX_new());
        // OpenSSL takes the tag through a mutable pointer.
        std::array<std::uint8_t, gcmTagSize> expected {};
        std::copy(tag.begin(), tag.end(), expected.begin());
        std::uint8_t rest[aesBlockSize]; // GCM writes nothing at the end
        int length = 0;
        bool opened = context
            && runGCM(context.get(), Operation::decrypt, key, nonce, associatedData, ciphertext, plaintext)
            && EVP_CIPHER_CTX_ctrl(
                   context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(expected.size()), expected.data())
                == 1
            && EVP_CipherFinal_ex(context.get(), rest, &length) == 1;
        if (!opened)
            OPENSSL_cleanse(plaintext.data(), plaintext.size());
        return opened;
    }

private:
    OpenSSLCryptoLibrary() = default;
};

} // namespace

} // namespace CommonCrypto

// What CryptoLibrary::shared() looks up once it has loaded this library.
extern "C" __attribute__((visibility("default"))) const CommonCrypto::CryptoLibrary*
orvane_commoncrypto_library()
{
    return &CommonCrypto::OpenSSLCryptoLibrary::instance();
}
