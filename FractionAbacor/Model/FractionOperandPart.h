#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Abacor {

// Which part of an operand a key acts on.
enum class FractionOperandPart : std::uint8_t {
    integer,
    numerator,
    denominator,
};

// "Integer part", "Numerator part", "Denominator part". Cannot fail.
ABACOR_EXPORT std::string_view debugDescription(FractionOperandPart part);

} // namespace Abacor

template<> struct Swift::CaseIterable<Abacor::FractionOperandPart> {
    using Part = Abacor::FractionOperandPart;
    static constexpr std::array allCases { Part::integer, Part::numerator, Part::denominator };
};
