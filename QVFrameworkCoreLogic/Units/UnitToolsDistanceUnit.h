#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <cstdint>

namespace QVFrameworkCoreLogic {

// Distance units of UnitTools.
// Run-time callers pass plain integers, so a value may name no case; UnitTools answers such a
// unit with 0 or an empty text.
enum class UnitToolsDistanceUnit : std::int64_t {
    miles = 0,
    kilometers = 1,
    feet = 2,
    inches = 3,
    nauticalMiles = 4,
};

} // namespace QVFrameworkCoreLogic

template<> struct Swift::CaseIterable<QVFrameworkCoreLogic::UnitToolsDistanceUnit> {
    using Type = QVFrameworkCoreLogic::UnitToolsDistanceUnit;
    static constexpr std::array allCases { Type::miles, Type::kilometers, Type::feet, Type::inches,
        Type::nauticalMiles };
};
