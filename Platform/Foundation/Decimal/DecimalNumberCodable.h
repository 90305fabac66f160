#pragma once

// The decimal value as a Codable value: a keyed object of its Codable fields ("exponent", "length",
// "isNegative", "isCompact", "mantissa"), the form the platform's coders write for it.

#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

namespace Foundation {

template<> struct Encodable<DecimalNumber> {
    static void encode(Encoder& encoder, const DecimalNumber& value);
};

// Fields that no decimal can have are corrupted data.
template<> struct Decodable<DecimalNumber> {
    static DecimalNumber decode(const Decoder& decoder);
};

} // namespace Foundation
