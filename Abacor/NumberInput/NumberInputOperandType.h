#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <cstdint>

namespace Abacor {

// What a number item is; stored by raw value (Swift::fromRaw gives none outside 0...3).
enum class NumberInputOperandType : std::int64_t {
    typed = 0, // an ordinary number
    pi = 1,
    random = 2,
    naturalExponent = 3, // the constant e
};

} // namespace Abacor

template<> struct Swift::CaseIterable<Abacor::NumberInputOperandType> {
    static constexpr std::array allCases {
        Abacor::NumberInputOperandType::typed,
        Abacor::NumberInputOperandType::pi,
        Abacor::NumberInputOperandType::random,
        Abacor::NumberInputOperandType::naturalExponent,
    };
};
