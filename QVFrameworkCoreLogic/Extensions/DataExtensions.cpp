#include "QVFrameworkCoreLogic/Extensions/DataExtensions.h"

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/StringFunctions.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

namespace QVFrameworkCoreLogic {

namespace {

std::string sha1Hex(const void* bytes, std::size_t length)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
    unsigned int digestLength = 0;
    if (!EVP_Digest(bytes, length, digest.data(), &digestLength, EVP_sha1(), nullptr))
        return {};
    return hexadecimalString(Foundation::Data(digest.begin(), digest.begin() + digestLength));
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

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

    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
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

std::string hashSha1(const Foundation::Data& data)
{
    return sha1Hex(data.data(), data.size());
}

std::string hashSha1(std::string_view text)
{
    return sha1Hex(text.data(), text.size());
}

std::string hexadecimalString(const Foundation::Data& data)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(data.size() * 2);
    for (std::uint8_t byte : data) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0xF]);
    }
    return text;
}

std::optional<Foundation::JSONObject> qvObjectFromJSONData(
    const Foundation::Data& data, Foundation::JSONSerialization::ReadingOptions options)
{
    try {
        return Foundation::JSONSerialization::jsonObject(data, options);
    } catch (const Foundation::JSONSerialization::Error&) {
        return std::nullopt;
    }
}

std::optional<Foundation::JSONObject> qvMutableObjectFromJSONData(
    const Foundation::Data& data, Foundation::JSONSerialization::ReadingOptions options)
{
    return qvObjectFromJSONData(
        data, options | Foundation::JSONSerialization::ReadingOptions::mutableContainers);
}

std::optional<Foundation::Data> qvData(
    const Foundation::JSONObject& object, Foundation::JSONSerialization::WritingOptions options)
{
    if (!Foundation::JSONSerialization::isValidJSONObject(object))
        return std::nullopt;
    try {
        return Foundation::JSONSerialization::data(object, options);
    } catch (const Foundation::JSONSerialization::Error&) {
        return std::nullopt;
    }
}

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

} // namespace QVFrameworkCoreLogic
