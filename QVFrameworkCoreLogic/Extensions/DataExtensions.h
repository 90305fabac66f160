#pragma once

// Byte operations: SHA-1 digests, hexadecimal text, JSON in and out. (The AES-256 routine of older
// builds is in LegacyAES256.h.)

#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/JSONSerialization.h"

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

} // namespace QVFrameworkCoreLogic
