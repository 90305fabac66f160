#pragma once

#include "Platform/Foundation/CocoaError.h"
#include "Platform/Foundation/Decoder.h"
#include "Platform/Foundation/PropertyListSerialization.h"

#include <cstdint>
#include <span>

namespace Foundation {

// Decodes a Codable-style value from a binary or XML property list (the platform's
// PropertyListDecoder). Data that is no property list is an error of code coderReadCorrupt, as are
// values of the wrong type; a missing key is an error of code coderValueNotFound.
class PropertyListDecoder {
public:
    PropertyListReadLimits limits;

    template<typename T> T decode(std::span<const std::uint8_t> data) const
    {
        PropertyList tree = read(data);
        return decodePropertyList<T>(tree);
    }
    // From a tree already read.
    template<typename T> T decodePropertyList(const PropertyList& tree) const
    {
        Decoder decoder(tree, {});
        return decodeValue<T>(decoder);
    }

private:
    PropertyList read(std::span<const std::uint8_t> data) const;
};

} // namespace Foundation
