#pragma once

#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"
#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <string>

namespace OrvaneContracts {

// The privacy regulation that applies to the user. Coded as its raw value.
enum class ConsentRegulation : int {
    none = 0,
    gdpr = 1,
    ccpa = 2,
};

} // namespace OrvaneContracts

template<> struct Swift::CaseIterable<OrvaneContracts::ConsentRegulation> {
    using Regulation = OrvaneContracts::ConsentRegulation;
    static constexpr std::array allCases { Regulation::none, Regulation::gdpr, Regulation::ccpa };
};

// Decodes from the raw value; a value that names no case is corrupted data.
template<> struct Foundation::Decodable<OrvaneContracts::ConsentRegulation> {
    static OrvaneContracts::ConsentRegulation decode(const Decoder& decoder)
    {
        int raw = decoder.decode<int>();
        auto regulation = Swift::fromRaw<OrvaneContracts::ConsentRegulation>(raw);
        if (!regulation)
            decoder.fail(DecodingError::Kind::dataCorrupted,
                "Cannot initialize ConsentRegulation from invalid Int value " + std::to_string(raw));
        return *regulation;
    }
};

template<> struct Foundation::Encodable<OrvaneContracts::ConsentRegulation> {
    static void encode(Encoder& encoder, OrvaneContracts::ConsentRegulation regulation)
    {
        encoder.encodeInt64(Swift::rawValue(regulation));
    }
};
