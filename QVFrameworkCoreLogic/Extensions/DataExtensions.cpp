/*
 * Both digest overloads pass a byte pointer and a length to one private helper, which uses
 * hexadecimalString to turn the digest into text. The JSON functions turn the serializer's own
 * error type into an empty optional, so callers test the result instead of catching. An exception
 * of another type still passes through to the caller.
 */
#include "QVFrameworkCoreLogic/Extensions/DataExtensions.h"

#include "Platform/CommonCrypto/CommonCrypto.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

namespace QVFrameworkCoreLogic {

namespace {

std::string sha1Hex(const void* bytes, std::size_t length)
{
    auto digest = CommonCrypto::sha1({ static_cast<const std::uint8_t*>(bytes), length });
    // An empty result means that no digest was made. Empty input is different: its digest is still
    // 20 bytes, so it gives 40 digits.
    if (!digest)
        return {};
    return hexadecimalString(Foundation::Data(digest->begin(), digest->end()));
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
        // The high half of the byte goes first, so 0xA7 is written as a7.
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
    // The flag is added to the caller's options, which all stay in force.
    return qvObjectFromJSONData(
        data, options | Foundation::JSONSerialization::ReadingOptions::mutableContainers);
}

std::optional<Foundation::Data> qvData(
    const Foundation::JSONObject& object, Foundation::JSONSerialization::WritingOptions options)
{
    // An unsuitable object is turned away before the writer is called; the catch below covers
    // errors raised while writing.
    if (!Foundation::JSONSerialization::isValidJSONObject(object))
        return std::nullopt;
    try {
        return Foundation::JSONSerialization::data(object, options);
    } catch (const Foundation::JSONSerialization::Error&) {
        return std::nullopt;
    }
}

} // namespace QVFrameworkCoreLogic
