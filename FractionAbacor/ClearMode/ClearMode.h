#pragma once

#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"
#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <string>

namespace Abacor {

// What the fraction keypad's clear key stands for: clear (the operand in question) or all clear
// (the whole equation). Coded as its raw value.
enum class ClearMode : int {
    clear = 0,
    allClear = 1,
};

} // namespace Abacor

template<> struct Swift::CaseIterable<Abacor::ClearMode> {
    static constexpr std::array allCases { Abacor::ClearMode::clear, Abacor::ClearMode::allClear };
};

template<> struct Foundation::Encodable<Abacor::ClearMode> {
    static void encode(Encoder& encoder, Abacor::ClearMode mode)
    {
        encoder.encodeInt64(Swift::rawValue(mode));
    }
};

// A value other than 0 and 1 is corrupted data.
template<> struct Foundation::Decodable<Abacor::ClearMode> {
    static Abacor::ClearMode decode(const Decoder& decoder)
    {
        int raw = decoder.decode<int>();
        auto mode = Swift::fromRaw<Abacor::ClearMode>(raw);
        if (!mode)
            decoder.fail(DecodingError::Kind::dataCorrupted,
                "Cannot initialize ClearMode from invalid Int value " + std::to_string(raw));
        return *mode;
    }
};
