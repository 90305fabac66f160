/*
 * Rebuilds a property list tree from the JSON text that JSONEncoder produced, then serializes it
 * in the chosen format. topLevel must see the finished tree, since its checks concern the root
 * alone; numbers and strings deeper down pass.
 */
#include "Platform/Foundation/PropertyListEncoder.h"

#include <nlohmann/json.hpp>

namespace Foundation {

namespace {

using Json = nlohmann::json;

PropertyList fromJSON(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::object: {
        PropertyList::Dictionary entries;
        for (const auto& [key, member] : value.items())
            entries.emplace(key, fromJSON(member));
        return entries;
    }
    case Json::value_t::array: {
        PropertyList::Array items;
        items.reserve(value.size());
        for (const auto& element : value)
            items.push_back(fromJSON(element));
        return items;
    }
    case Json::value_t::string:
        return value.get<std::string>();
    case Json::value_t::boolean:
        return value.get<bool>();
    // The parser uses this type for negative integers; 5 arrives as number_unsigned below.
    case Json::value_t::number_integer:
        return value.get<std::int64_t>();
    case Json::value_t::number_unsigned:
        // Kept by its bits, as the binary format keeps unsigned values above the signed range.
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        // A whole real stays a real, since 5.0 is dumped with its ".0" and parsed back as a float.
        return value.get<double>();
    default:
        return "$null";
    }
}

} // namespace

PropertyList PropertyListEncoder::topLevel(const Data& json)
{
    PropertyList value = fromJSON(Json::parse(json.begin(), json.end()));
    if (value.isNumber())
        throw EncodingError(EncodingError::Kind::invalidValue, {},
            "Top-level value encoded as number property list fragment.");
    // A top-level nil is refused here as well, having already become the string "$null".
    if (value.isString())
        throw EncodingError(EncodingError::Kind::invalidValue, {},
            "Top-level value encoded as string property list fragment.");
    return value;
}

Data PropertyListEncoder::write(const PropertyList& value) const
{
    try {
        return PropertyListSerialization::data(value, outputFormat);
    } catch (const Error& error) {
        // Values that the format cannot hold, such as a string with a NUL character, surface only
        // while writing, when the coding path is no longer known.
        throw EncodingError(EncodingError::Kind::invalidValue, {}, error.localizedDescription());
    }
}

} // namespace Foundation
