#pragma once

#include "Platform/Foundation/Coding/CodingUserInfoKey.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/Encoder.h"
#include "Platform/Foundation/Coding/EncodingError.h"
#include "Platform/Foundation/Coding/PropertyList.h"
#include "Platform/Foundation/Coding/PropertyListSerialization.h"

namespace Foundation {

// Encodes a Codable value (Encodable<T>) as a property list, binary by default (the platform's
// PropertyListEncoder). Dates and data are written as property-list dates and data, nil as the text
// "$null", as the platform writes them. As the platform's, it refuses a top-level value that is no
// dictionary or array (a property-list fragment); the callers that store such values wrap them in a
// dictionary. Failures are EncodingError values: a fragment, an unsigned integer above the signed
// 64-bit range, or what a property list cannot hold without loss (a date outside the years 1933 to
// 2068, a string with a NUL character).
class PropertyListEncoder {
public:
    PropertyListSerialization::PropertyListFormat outputFormat
        = PropertyListSerialization::PropertyListFormat::binary;
    // Handed to the types being encoded (Encoder::userInfo).
    CodingUserInfo userInfo;

    template<class T> Data encode(const T& value) const { return write(propertyList(value)); }

    // The tree the value encodes into, with the same checks as encode.
    template<class T> PropertyList propertyList(const T& value) const
    {
        Encoder encoder = root();
        encoder.encode(value);
        return finish(encoder);
    }

private:
    Encoder root() const;
    PropertyList finish(const Encoder& root) const;
    Data write(const PropertyList& value) const;
};

} // namespace Foundation
