#pragma once

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Decoder.h"
#include "Platform/Foundation/DecodingError.h"
#include "Platform/Foundation/JSONDecoder.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/PropertyListSerialization.h"

#include <cstdint>
#include <span>

namespace Foundation {

// Decodes a Codable value (Decodable<T>) from a binary or XML property list (the platform's
// PropertyListDecoder). The string "$null" reads as nil, as the platform writes nil. Through the
// shared Decoder: a date reads from a date or from its seconds since 2001, data reads as Base64 text.
// Failures are DecodingError values: dataCorrupted for bytes that are no property list.
class PropertyListDecoder {
public:
    PropertyListReadLimits limits;

    template<class T> T decode(std::span<const std::uint8_t> data) const
    {
        return decodePropertyList<T>(read(data));
    }
    // From a tree already read.
    template<class T> T decodePropertyList(const PropertyList& tree) const
    {
        return JSONDecoder().decode<T>(toJSON(tree));
    }

private:
    PropertyList read(std::span<const std::uint8_t> data) const;
    static Data toJSON(const PropertyList& tree);
};

} // namespace Foundation
