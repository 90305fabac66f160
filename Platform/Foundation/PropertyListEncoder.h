#pragma once

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/EncodingError.h"
#include "Platform/Foundation/JSONEncoder.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/PropertyListSerialization.h"

namespace Foundation {

// Encodes a Codable value (Encodable<T>) as a property list, binary by default (the platform's
// PropertyListEncoder), for dictionary trees of booleans, numbers and strings. As the platform's, it
// refuses a top-level value that encodes as a bare number or string (a property-list fragment); the
// callers that store such values wrap them in a dictionary. Nil is written as "$null", as the
// platform writes it.
//
// The value is encoded through the shared Encoder, whose documents are JSON trees: a date is written
// as its seconds since 2001 (a real), and NaN and the infinities cannot be encoded. Failures are
// EncodingError values.
class PropertyListEncoder {
public:
    PropertyListSerialization::PropertyListFormat outputFormat
        = PropertyListSerialization::PropertyListFormat::binary;

    template<class T> Data encode(const T& value) const { return write(propertyList(value)); }

    // The tree the value encodes into, with the same checks as encode.
    template<class T> PropertyList propertyList(const T& value) const
    {
        return topLevel(JSONEncoder().encode(value));
    }

private:
    static PropertyList topLevel(const Data& json);
    Data write(const PropertyList& value) const;
};

} // namespace Foundation
