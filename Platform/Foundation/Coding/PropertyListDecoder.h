#pragma once

#include "Platform/Foundation/Coding/CodingUserInfoKey.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/DecodingError.h"
#include "Platform/Foundation/Coding/PropertyList.h"
#include "Platform/Foundation/Coding/PropertyListSerialization.h"

#include <cstdint>
#include <span>

namespace Foundation {

// Decodes a Codable value (Decodable<T>) from a binary or XML property list (the platform's
// PropertyListDecoder). Dates read from property-list dates, data from property-list data, and the
// text "$null" as nil, as the platform writes nil. Failures are DecodingError values: dataCorrupted
// for bytes that are no property list (or exceed the limits).
class PropertyListDecoder {
public:
    PropertyListReadLimits limits;
    // Handed to the types being decoded (Decoder::userInfo), as it is when decoding starts.
    CodingUserInfo userInfo;

    template<class T> T decode(std::span<const std::uint8_t> data) const
    {
        return decodePropertyList<T>(read(data));
    }
    // From a tree already read.
    template<class T> T decodePropertyList(const PropertyList& tree) const
    {
        return root(tree).template decode<T>();
    }

private:
    PropertyList read(std::span<const std::uint8_t> data) const;
    Decoder root(const PropertyList& tree) const;
};

} // namespace Foundation
