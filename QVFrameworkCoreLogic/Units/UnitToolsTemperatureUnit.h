#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <cstdint>

namespace QVFrameworkCoreLogic {

// Temperature units of UnitTools.
// Run-time callers pass plain integers, so a value may name no case; UnitTools answers such a
// unit with 0 or an empty text.
enum class UnitToolsTemperatureUnit : std::int64_t {
    fahrenheit = 0,
    celsius = 1,
    kelvin = 2,
};

} // namespace QVFrameworkCoreLogic

template<> struct Swift::CaseIterable<QVFrameworkCoreLogic::UnitToolsTemperatureUnit> {
    using Type = QVFrameworkCoreLogic::UnitToolsTemperatureUnit;
    static constexpr std::array allCases { Type::fahrenheit, Type::celsius, Type::kelvin };
};
