/*
 * Maps each access level to the platform accessibility an item is stored with; seven levels share
 * five results, because the two "always" levels fall in with their after-first-unlock
 * counterparts.
 */
#include "QVFrameworkCoreLogic/Keychain/KeychainAccess.h"

namespace QVFrameworkCoreLogic {

std::optional<Security::Accessibility> accessibility(KeychainAccess access) noexcept
{
    using Security::Accessibility;
    switch (access) {
    case KeychainAccess::whenUnlocked:
        return Accessibility::whenUnlocked;
    case KeychainAccess::afterFirstUnlock:
    case KeychainAccess::always:
        return Accessibility::afterFirstUnlock;
    case KeychainAccess::whenPasscodeSetThisDeviceOnly:
        return Accessibility::whenPasscodeSetThisDeviceOnly;
    case KeychainAccess::whenUnlockedThisDeviceOnly:
        return Accessibility::whenUnlockedThisDeviceOnly;
    case KeychainAccess::afterFirstUnlockThisDeviceOnly:
    case KeychainAccess::alwaysThisDeviceOnly:
        return Accessibility::afterFirstUnlockThisDeviceOnly;
    }
    // Reached only by a value outside the enumeration, such as 7 cast to it; Keychain's write
    // answers that with errSecParam.
    return std::nullopt;
}

} // namespace QVFrameworkCoreLogic
