/*
 * Feeds seven enumerations through one shared typed test suite. Each struct pairs enumerators with
 * the raw integers expected for them and lists integers that no enumerator in its table has. The
 * type list gathers the structs, and the macro at the end runs the suite once for each. The
 * structs share the member names Enum, cases and unknown because a typed suite can reach its type
 * parameter only through names that the types have in common.
 */
#include "Platform/Testing/RawValueEnumerationTests.h"

#include "QVFrameworkCoreLogic/Device/IdiomToolsScreenDiagonal.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsSplitViewMode.h"
#include "QVFrameworkCoreLogic/Keychain/KeychainAccess.h"
#include "QVFrameworkCoreLogic/Units/UnitToolsDistanceUnit.h"
#include "QVFrameworkCoreLogic/Units/UnitToolsPressureUnit.h"
#include "QVFrameworkCoreLogic/Units/UnitToolsSpeedUnit.h"
#include "QVFrameworkCoreLogic/Units/UnitToolsTemperatureUnit.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

using namespace QVFrameworkCoreLogic;
using Testing::RawCase;

// Raw values are ten times the number in the enumerator's name: inch3_5 is 35 and inch12_9 is 129.
// They have gaps, so a range check cannot tell a known value from an unknown one.
struct ScreenDiagonalRawValues {
    using Enum = IdiomToolsScreenDiagonal;
    static constexpr RawCase<Enum> cases[] { { Enum::inch3_5, 35 }, { Enum::inch4_0, 40 },
        { Enum::inch4_7, 47 }, { Enum::inch5_4, 54 }, { Enum::inch5_5, 55 }, { Enum::inch6_1, 61 },
        { Enum::inch6_3, 63 }, { Enum::inch6_5, 65 }, { Enum::inch6_7, 67 }, { Enum::inch6_9, 69 },
        { Enum::inch8_3, 83 }, { Enum::inch9_7, 97 }, { Enum::inch10_2, 102 }, { Enum::inch10_5, 105 },
        { Enum::inch10_9, 109 }, { Enum::inch11_0, 110 }, { Enum::inch12_9, 129 } };
    // 62 lies in the gap between inch6_1 (61) and inch6_3 (63); 0 lies below the smallest value.
    static constexpr int unknown[] { 62, 0 };
};

struct SplitViewModeRawValues {
    using Enum = IdiomToolsSplitViewMode;
    static constexpr RawCase<Enum> cases[] { { Enum::full, 0 }, { Enum::oneThird, 1 }, { Enum::half, 2 },
        { Enum::twoThird, 3 } };
    // One step past each end of the range 0 to 3.
    static constexpr int unknown[] { 4, -1 };
};

struct KeychainAccessRawValues {
    using Enum = KeychainAccess;
    static constexpr RawCase<Enum> cases[] { { Enum::whenUnlocked, 0 }, { Enum::afterFirstUnlock, 1 },
        { Enum::always, 2 }, { Enum::whenPasscodeSetThisDeviceOnly, 3 },
        { Enum::whenUnlockedThisDeviceOnly, 4 }, { Enum::afterFirstUnlockThisDeviceOnly, 5 },
        { Enum::alwaysThisDeviceOnly, 6 } };
    static constexpr int unknown[] { 7 };
};

struct SpeedUnitRawValues {
    using Enum = UnitToolsSpeedUnit;
    static constexpr RawCase<Enum> cases[] { { Enum::knots, 0 }, { Enum::milesPerHour, 1 },
        { Enum::kilometersPerHour, 2 }, { Enum::beaufort, 3 } };
    static constexpr std::int64_t unknown[] { 4 };
};

struct DistanceUnitRawValues {
    using Enum = UnitToolsDistanceUnit;
    static constexpr RawCase<Enum> cases[] { { Enum::miles, 0 }, { Enum::kilometers, 1 }, { Enum::feet, 2 },
        { Enum::inches, 3 }, { Enum::nauticalMiles, 4 } };
    static constexpr std::int64_t unknown[] { 5 };
};

struct TemperatureUnitRawValues {
    using Enum = UnitToolsTemperatureUnit;
    static constexpr RawCase<Enum> cases[] { { Enum::fahrenheit, 0 }, { Enum::celsius, 1 },
        { Enum::kelvin, 2 } };
    // Just below fahrenheit, the first value, where the other unit structs test one past their
    // last.
    static constexpr std::int64_t unknown[] { -1 };
};

struct PressureUnitRawValues {
    using Enum = UnitToolsPressureUnit;
    static constexpr RawCase<Enum> cases[] { { Enum::inchesOfMercury, 0 }, { Enum::millibar, 1 } };
    static constexpr std::int64_t unknown[] { 2 };
};

using Enumerations = testing::Types<ScreenDiagonalRawValues, SplitViewModeRawValues, KeychainAccessRawValues,
    SpeedUnitRawValues, DistanceUnitRawValues, TemperatureUnitRawValues, PressureUnitRawValues>;

} // namespace

namespace Testing {

// Placed in this namespace so that the macro finds the suite's generated names unqualified. The
// first argument becomes a prefix of the test names, which keeps them apart from other
// instantiations of the same suite.
INSTANTIATE_TYPED_TEST_SUITE_P(QVFrameworkCoreLogic, RawValueEnumeration, Enumerations);

} // namespace Testing
