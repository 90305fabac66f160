#pragma once

// Byte operations: SHA-1 digests, hexadecimal text, JSON in and out, and the legacy AES-256 routine.

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/JSONSerialization.h"

#include <optional>
#include <string>
#include <string_view>

namespace QVFrameworkCoreLogic {

// hashSha1: the SHA-1 digest of the bytes as 40 lower-case hexadecimal digits.
std::string hashSha1(const Foundation::Data& data);
// qvHashSha1: the same for the UTF-8 bytes of a text (the same digits as the data form).
std::string hashSha1(std::string_view text);

// hexadecimalString: two lower-case hexadecimal digits per byte, no separators ("" for no bytes).
std::string hexadecimalString(const Foundation::Data& data);

// qvObjectFromJSONData(WithOptions): the platform's JSON reading of the bytes; nothing on any error.
std::optional<Foundation::JSONObject> qvObjectFromJSONData(
    const Foundation::Data& data, Foundation::JSONSerialization::ReadingOptions options = {});
// qvMutableObjectFromJSONData(WithOptions): the same with mutable containers (every container here is).
std::optional<Foundation::JSONObject> qvMutableObjectFromJSONData(
    const Foundation::Data& data, Foundation::JSONSerialization::ReadingOptions options = {});
// qvDataWithJSONObject(:options:): the JSON bytes of the object; nothing when it is not a valid JSON
// object (a bare number or text is not) or writing fails.
std::optional<Foundation::Data> qvData(
    const Foundation::JSONObject& object, Foundation::JSONSerialization::WritingOptions options = {});

// Legacy compatibility routine, kept bit-exact for data that older builds encrypted: AES-256-CBC with
// PKCS7 padding, an all-zero initialisation vector, and the key text's UTF-8 bytes (up to its first NUL)
// zero-padded to 32 bytes. Both make it unfit for protecting anything new: nothing new uses it. A key
// over 32 bytes is refused. The key is never stored or logged. Nothing on any failure (a refused key,
// a wrong key or damaged input when decrypting).
std::optional<Foundation::Data> aes256Encrypt(const Foundation::Data& data, std::string_view key);
std::optional<Foundation::Data> aes256Decrypt(const Foundation::Data& data, std::string_view key);
// aes256EncryptWithKey: the text's UTF-8 bytes encrypted as above, as standard Base64 without line
// breaks; nothing for text that is not well-formed UTF-8 or when encryption fails.
std::optional<std::string> aes256Encrypt(std::string_view text, std::string_view key);

} // namespace QVFrameworkCoreLogic
