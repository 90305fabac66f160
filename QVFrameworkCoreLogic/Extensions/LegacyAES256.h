#pragma once

#include "Platform/Foundation/Coding/Data.h"

#include <optional>
#include <string>
#include <string_view>

// A legacy compatibility routine, kept bit-exact for data that older builds encrypted: AES-256-CBC with
// PKCS7 padding, an all-zero initialisation vector, and the key text's UTF-8 bytes (up to its first NUL)
// zero-padded to 32 bytes. The fixed IV and the unstretched text key make it unfit for protecting
// anything new, so nothing new uses it; it lives in its own namespace so that every call says so.
// A key over 32 bytes is refused. The key is never stored or logged. Nothing on any failure (a refused
// key, a wrong key or damaged input when decrypting); each failure is logged at error level to the
// unified log (CoreLogicLog, category "AES256"): a refused key as such, a failed cipher as "Failed to
// Encrypt with AES256 (<status>)" in both directions, with the platform cipher's status (-4304 for
// padding that does not check out, -4303 for input that is not whole blocks).
namespace QVFrameworkCoreLogic::Legacy {

// The unified-log category of the routine's failures.
inline constexpr const char* logCategory = "AES256";

std::optional<Foundation::Data> aes256Encrypt(const Foundation::Data& data, std::string_view key);
std::optional<Foundation::Data> aes256Decrypt(const Foundation::Data& data, std::string_view key);
// aes256EncryptWithKey: the text's UTF-8 bytes encrypted as above, as standard Base64 without line
// breaks; nothing for text that is not well-formed UTF-8 or when encryption fails.
std::optional<std::string> aes256Encrypt(std::string_view text, std::string_view key);

} // namespace QVFrameworkCoreLogic::Legacy
