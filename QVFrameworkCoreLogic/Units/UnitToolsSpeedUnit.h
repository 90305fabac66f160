#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <cstdint>

namespace QVFrameworkCoreLogic {

// Speed units of UnitTools; Beaufort is the wind scale 0...12.
// Run-time callers pass plain integers, so a value may name no case; UnitTools answers such a
// unit with 0 or an empty text.
enum class UnitToolsSpeedUnit : std::int64_t {
    knots = 0,
    milesPerHour = 1,
    kilometersPerHour = 2,
    beaufort = 3,
};

} // namespace QVFrameworkCoreLogic

template<> struct Swift::CaseIterable<QVFrameworkCoreLogic::UnitToolsSpeedUnit> {
    using Type = QVFrameworkCoreLogic::UnitToolsSpeedUnit;
    static constexpr std::array allCases { Type::knots, Type::milesPerHour, Type::kilometersPerHour,
        Type::beaufort };
};
