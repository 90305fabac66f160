/*
 * Stores a DecimalNumber as a keyed object with five fields and reads it back. Both directions
 * pass through DecimalNumberCodableFields and share its key constants, so a change to a key or
 * field must be made in encode and decode together.
 */
#include "Platform/Foundation/Decimal/DecimalNumberCodable.h"

#include "Platform/Foundation/Decimal/DecimalNumberCoding.h"
#include "Platform/Foundation/Runtime/Error.h"

namespace Foundation {

void Encodable<DecimalNumber>::encode(Encoder& encoder, const DecimalNumber& value)
{
    using Fields = DecimalNumberCodableFields;
    Fields fields = codableFields(value);
    encoder.beginObject();
    encoder.encode(Fields::exponentKey, fields.exponent);
    encoder.encode(Fields::lengthKey, fields.length);
    encoder.encode(Fields::isNegativeKey, fields.isNegative);
    encoder.encode(Fields::isCompactKey, fields.isCompact);
    encoder.encode(Fields::mantissaKey, fields.mantissa);
}

DecimalNumber Decodable<DecimalNumber>::decode(const Decoder& decoder)
{
    using Fields = DecimalNumberCodableFields;
    Fields fields;
    fields.exponent = decoder.decode<std::int64_t>(Fields::exponentKey);
    fields.length = decoder.decode<std::int64_t>(Fields::lengthKey);
    fields.isNegative = decoder.decode<bool>(Fields::isNegativeKey);
    fields.isCompact = decoder.decode<bool>(Fields::isCompactKey);
    fields.mantissa = decoder.decode<std::vector<std::int64_t>>(Fields::mantissaKey);
    // Only the rebuilding is guarded: an error thrown by the field reads above leaves with its own
    // kind, while fields that were read but rejected as a number are reported as dataCorrupted
    // with the original message.
    try {
        return decimalNumberFromCodableFields(fields);
    } catch (const Error& error) {
        decoder.fail(DecodingError::Kind::dataCorrupted, error.localizedDescription());
    }
}

} // namespace Foundation
