/*
 * Turns a property list into JSON text for the shared JSON decoder: read parses the bytes, and
 * toJSON rebuilds the tree recursively and dumps it. Kinds that JSON lacks become plain numbers or
 * text, so the difference between a date and a real, or a UID and an integer, is gone afterwards.
 */
#include "Platform/Foundation/PropertyListDecoder.h"

#include "Platform/Foundation/Base64.h"

#include <nlohmann/json.hpp>

namespace Foundation {

namespace {

using Json = nlohmann::json;

Json toJSONValue(const PropertyList& value)
{
    switch (value.kind()) {
    case PropertyList::Kind::dictionary: {
        Json object = Json::object();
        for (const auto& [key, entry] : *value.dictionary())
            object[key] = toJSONValue(entry);
        return object;
    }
    case PropertyList::Kind::array: {
        Json array = Json::array();
        for (const auto& item : *value.array())
            array.push_back(toJSONValue(item));
        return array;
    }
    case PropertyList::Kind::string:
        // Checked at every depth, but for values only: a dictionary key "$null" stays a key.
        if (*value.string() == "$null")
            return nullptr;
        return *value.string();
    case PropertyList::Kind::integer:
        return *value.integer();
    case PropertyList::Kind::real:
        return *value.real();
    case PropertyList::Kind::boolean:
        return *value.boolean();
    case PropertyList::Kind::date:
        return value.date()->timeIntervalSinceReferenceDate();
    case PropertyList::Kind::data:
        return base64EncodedString(*value.data());
    case PropertyList::Kind::uid:
        return value.uid()->value;
    }
    return nullptr;
}

} // namespace

PropertyList PropertyListDecoder::read(std::span<const std::uint8_t> data) const
{
    try {
        return PropertyListSerialization::propertyList(data, limits);
    } catch (const Error& error) {
        // The coding path is empty because the failure concerns the input as a whole; exceeding
        // the read limits is reported this way too.
        throw DecodingError(DecodingError::Kind::dataCorrupted, {},
            "The given data was not a valid property list. " + error.localizedDescription());
    }
}

Data PropertyListDecoder::toJSON(const PropertyList& tree)
{
    return dataFromString(toJSONValue(tree).dump());
}

} // namespace Foundation
