#pragma once

#include "Platform/Security/Accessibility.h"
#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <optional>

namespace QVFrameworkCoreLogic {

// When a keychain item may be read.
enum class KeychainAccess : int {
    whenUnlocked = 0,
    afterFirstUnlock = 1,
    always = 2, // stored as afterFirstUnlock
    whenPasscodeSetThisDeviceOnly = 3,
    whenUnlockedThisDeviceOnly = 4,
    afterFirstUnlockThisDeviceOnly = 5,
    alwaysThisDeviceOnly = 6, // stored as afterFirstUnlockThisDeviceOnly
};

// The accessibility level an item is written with: `always` and `alwaysThisDeviceOnly` are written
// with the after-first-unlock levels, not with the always-readable ones. None for a value that is no
// case (one cast from an unchecked integer).
std::optional<Security::Accessibility> accessibility(KeychainAccess access) noexcept;

} // namespace QVFrameworkCoreLogic

template<> struct Swift::CaseIterable<QVFrameworkCoreLogic::KeychainAccess> {
    using A = QVFrameworkCoreLogic::KeychainAccess;
    static constexpr std::array allCases { A::whenUnlocked, A::afterFirstUnlock, A::always,
        A::whenPasscodeSetThisDeviceOnly, A::whenUnlockedThisDeviceOnly, A::afterFirstUnlockThisDeviceOnly,
        A::alwaysThisDeviceOnly };
};
