#include "QVFrameworkCoreLogic/Extensions/LegacyAES256.h"

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/StringFunctions.h"
#include "Platform/Swift/CHandlesOpenSSL.h"

#include <algorithm>
#include <array>
#include <openssl/crypto.h>

namespace QVFrameworkCoreLogic::Legacy {

namespace {

enum class Direction { encrypt, decrypt };

std::optional<Foundation::Data> aes256(
    const Foundation::Data& input, std::string_view keyText, Direction direction)
{
    // The key text ends at its first NUL; it is copied into a zeroed 32-byte buffer.
    keyText = keyText.substr(0, keyText.find('\0'));
    constexpr std::size_t keyLength = 32;
    if (keyText.size() > keyLength)
        return std::nullopt;
    std::array<unsigned char, keyLength> key {};
    std::copy(keyText.begin(), keyText.end(), key.begin());
    const std::array<unsigned char, 16> zeroIV {};

    Swift::CipherContextHandle context(EVP_CIPHER_CTX_new());
    if (!context)
        return std::nullopt;
    int encrypting = direction == Direction::encrypt ? 1 : 0;
    bool ok
        = EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), zeroIV.data(), encrypting)
        == 1;
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok)
        return std::nullopt;

    Foundation::Data output(input.size() + 16);
    std::size_t written = 0;
    // OpenSSL takes int lengths: feed large inputs in pieces.
    constexpr std::size_t piece = 1u << 30;
    for (std::size_t offset = 0; offset < input.size(); offset += piece) {
        int length = static_cast<int>(std::min(piece, input.size() - offset));
        int produced = 0;
        if (EVP_CipherUpdate(context.get(), output.data() + written, &produced, input.data() + offset, length)
            != 1)
            return std::nullopt;
        written += static_cast<std::size_t>(produced);
    }
    int produced = 0;
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &produced) != 1)
        return std::nullopt;
    written += static_cast<std::size_t>(produced);
    output.resize(written);
    return output;
}

} // namespace

std::optional<Foundation::Data> aes256Encrypt(const Foundation::Data& data, std::string_view key)
{
    return aes256(data, key, Direction::encrypt);
}

std::optional<Foundation::Data> aes256Decrypt(const Foundation::Data& data, std::string_view key)
{
    return aes256(data, key, Direction::decrypt);
}

std::optional<std::string> aes256Encrypt(std::string_view text, std::string_view key)
{
    if (!Foundation::isValidUTF8(text))
        return std::nullopt;
    auto encrypted = aes256(Foundation::dataFromString(text), key, Direction::encrypt);
    if (!encrypted)
        return std::nullopt;
    return Foundation::base64EncodedString(*encrypted);
}

} // namespace QVFrameworkCoreLogic::Legacy
