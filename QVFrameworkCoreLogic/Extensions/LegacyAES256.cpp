#include "QVFrameworkCoreLogic/Extensions/LegacyAES256.h"

#include "Platform/CommonCrypto/CommonCrypto.h"
#include "Platform/Foundation/Coding/Base64.h"
#include "Platform/Foundation/Text/StringFunctions.h"
#include "QVFrameworkCoreLogic/Logging/CoreLogicLog.h"

#include <algorithm>
#include <array>
#include <string.h>
#include <string>

namespace QVFrameworkCoreLogic::Legacy {

namespace {

enum class Direction { encrypt, decrypt };

// The statuses the platform's one-shot cipher reports for what fails here.
constexpr int s_parameterError = -4300;
constexpr int s_alignmentError = -4303; // input to decrypt that is not whole blocks
constexpr int s_decodeError = -4304; // padding that does not check out (a wrong key, changed bytes)

// Never the key, nor the data.
void logFailure(const std::string& text)
{
    CoreLogicLog::error(logCategory, text);
}

std::optional<Foundation::Data> aes256(
    const Foundation::Data& input, std::string_view keyText, Direction direction)
{
    // The key text ends at its first NUL; it is copied into a zeroed 32-byte buffer.
    keyText = keyText.substr(0, keyText.find('\0'));
    constexpr std::size_t keyLength = CommonCrypto::aes256KeySize;
    if (keyText.size() > keyLength) {
        logFailure("AES256: a key longer than " + std::to_string(keyLength) + " bytes was refused");
        return std::nullopt;
    }
    std::array<std::uint8_t, keyLength> key {};
    std::copy(keyText.begin(), keyText.end(), key.begin());
    const std::array<std::uint8_t, CommonCrypto::aesBlockSize> zeroIV {};
    auto output = CommonCrypto::aes256CBC(
        direction == Direction::encrypt ? CommonCrypto::Operation::encrypt : CommonCrypto::Operation::decrypt,
        key, zeroIV, input);
    explicit_bzero(key.data(), key.size());
    if (!output) {
        int status = s_parameterError;
        if (direction == Direction::decrypt)
            status = input.size() % CommonCrypto::aesBlockSize == 0 ? s_decodeError : s_alignmentError;
        // The same words for both directions, as every build has logged them.
        logFailure("Failed to Encrypt with AES256 (" + std::to_string(status) + ")");
    }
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
