#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"
#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <string>
#include <string_view>

namespace Abacor {

// How a fraction result is shown: as a mixed number, as an improper fraction or as a decimal
// number. The host cycles through them. Coded as its raw value.
enum class FractionResultMode : int {
    mixed = 0,
    improper = 1,
    rational = 2,
};

// "Compound", "simple" or "decimalNumber".
ABACOR_EXPORT std::string_view debugDescription(FractionResultMode mode) noexcept;
// The next mode: mixed, improper, rational, then mixed again.
ABACOR_EXPORT void shiftToRight(FractionResultMode& mode) noexcept;

} // namespace Abacor

template<> struct Swift::CaseIterable<Abacor::FractionResultMode> {
    static constexpr std::array allCases { Abacor::FractionResultMode::mixed,
        Abacor::FractionResultMode::improper, Abacor::FractionResultMode::rational };
};

template<> struct Foundation::Encodable<Abacor::FractionResultMode> {
    static void encode(Encoder& encoder, Abacor::FractionResultMode mode)
    {
        encoder.encodeInt64(Swift::rawValue(mode));
    }
};

// A value other than 0, 1 and 2 is corrupted data (a thrown Foundation::DecodingError).
template<> struct Foundation::Decodable<Abacor::FractionResultMode> {
    static Abacor::FractionResultMode decode(const Decoder& decoder)
    {
        int raw = decoder.decode<int>();
        auto mode = Swift::fromRaw<Abacor::FractionResultMode>(raw);
        if (!mode)
            decoder.fail(DecodingError::Kind::dataCorrupted,
                "Cannot initialize FractionResultMode from invalid Int value " + std::to_string(raw));
        return *mode;
    }
};
