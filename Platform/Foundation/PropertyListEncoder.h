#pragma once

#include "Platform/Foundation/CocoaError.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Encoder.h"
#include "Platform/Foundation/PropertyListSerialization.h"

namespace Foundation {

// Codes a Codable-style value as a property list, binary by default (the platform's
// PropertyListEncoder). As the platform's, it refuses a top-level value that codes as a bare number,
// string or date (a property-list fragment) with an error of code coderInvalidValue; such values are
// wrapped in a dictionary by the callers that store them.
class PropertyListEncoder {
public:
    PropertyListSerialization::PropertyListFormat outputFormat
        = PropertyListSerialization::PropertyListFormat::binary;

    template<typename T> Data encode(const T& value) const { return write(propertyList(value)); }

    // The tree the value codes into, with the same checks as encode.
    template<typename T> PropertyList propertyList(const T& value) const
    {
        EncodingRoot root;
        Encoder encoder = root.encoder();
        encodeValue(value, encoder);
        return checkedTopLevel(root.propertyList());
    }

private:
    static PropertyList checkedTopLevel(std::optional<PropertyList> value);
    Data write(const PropertyList& value) const;
};

} // namespace Foundation
