#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <string_view>

namespace Security {

// When an item may be read (the platform's accessibility constants, in the platform's order).
enum class Accessibility : int {
    whenUnlocked = 0,
    afterFirstUnlock = 1,
    always = 2,
    whenPasscodeSetThisDeviceOnly = 3,
    whenUnlockedThisDeviceOnly = 4,
    afterFirstUnlockThisDeviceOnly = 5,
    alwaysThisDeviceOnly = 6,
};

// Whether items of this level never leave the device (and so cannot be synchronizable).
constexpr bool isThisDeviceOnly(Accessibility accessibility) noexcept
{
    return accessibility == Accessibility::whenPasscodeSetThisDeviceOnly
        || accessibility == Accessibility::whenUnlockedThisDeviceOnly
        || accessibility == Accessibility::afterFirstUnlockThisDeviceOnly
        || accessibility == Accessibility::alwaysThisDeviceOnly;
}

// The platform constant's name ("kSecAttrAccessibleWhenUnlocked", ...).
std::string_view constantName(Accessibility accessibility) noexcept;

} // namespace Security

template<> struct Swift::CaseIterable<Security::Accessibility> {
    using A = Security::Accessibility;
    static constexpr std::array allCases { A::whenUnlocked, A::afterFirstUnlock, A::always,
        A::whenPasscodeSetThisDeviceOnly, A::whenUnlockedThisDeviceOnly, A::afterFirstUnlockThisDeviceOnly,
        A::alwaysThisDeviceOnly };
};
