#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <cstdint>

namespace QVFrameworkCoreLogic {

// Pressure units of UnitTools.
// Run-time callers pass plain integers, so a value may name no case; UnitTools answers such a
// unit with 0 or an empty text.
enum class UnitToolsPressureUnit : std::int64_t {
    inchesOfMercury = 0,
    millibar = 1,
};

} // namespace QVFrameworkCoreLogic

template<> struct Swift::CaseIterable<QVFrameworkCoreLogic::UnitToolsPressureUnit> {
    using Type = QVFrameworkCoreLogic::UnitToolsPressureUnit;
    static constexpr std::array allCases { Type::inchesOfMercury, Type::millibar };
};
