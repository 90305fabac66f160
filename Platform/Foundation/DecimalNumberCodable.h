#pragma once

// The decimal value's Codable form, for the JSON and property-list coders: {"exponent", "length",
// "isNegative", "isCompact", "mantissa": eight 16-bit words, lowest first}. A form no decimal can have
// is a DecodingError (dataCorrupted) at its coding path.

#include "Platform/Foundation/DecimalNumber.h"
#include "Platform/Foundation/DecimalNumberCoding.h"
#include "Platform/Foundation/Decoder.h"
#include "Platform/Foundation/Encoder.h"
#include "Platform/Foundation/Error.h"

namespace Foundation {

template<> struct Encodable<DecimalNumber> {
    static void encode(Encoder& encoder, const DecimalNumber& value)
    {
        using Fields = DecimalNumberCodableFields;
        Fields fields = codableFields(value);
        encoder.encode(Fields::exponentKey, fields.exponent);
        encoder.encode(Fields::lengthKey, fields.length);
        encoder.encode(Fields::isNegativeKey, fields.isNegative);
        encoder.encode(Fields::isCompactKey, fields.isCompact);
        encoder.encode(Fields::mantissaKey, fields.mantissa);
    }
};

template<> struct Decodable<DecimalNumber> {
    static DecimalNumber decode(const Decoder& decoder)
    {
        using Fields = DecimalNumberCodableFields;
        Fields fields;
        fields.exponent = decoder.decode<std::int64_t>(Fields::exponentKey);
        fields.length = decoder.decode<std::int64_t>(Fields::lengthKey);
        fields.isNegative = decoder.decode<bool>(Fields::isNegativeKey);
        fields.isCompact = decoder.decode<bool>(Fields::isCompactKey);
        fields.mantissa = decoder.decode<std::vector<std::int64_t>>(Fields::mantissaKey);
        try {
            return decimalNumberFromCodableFields(fields);
        } catch (const Error& error) {
            decoder.fail(DecodingError::Kind::dataCorrupted, error.localizedDescription());
        }
    }
};

} // namespace Foundation
