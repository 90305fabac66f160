/*
 * Turns an accessibility level into the spelling of its platform constant; the views point at
 * string literals, so they stay valid for the whole run.
 */
#include "Platform/Security/Accessibility.h"

namespace Security {

std::string_view constantName(Accessibility accessibility) noexcept
{
    switch (accessibility) {
    case Accessibility::whenUnlocked:
        return "kSecAttrAccessibleWhenUnlocked";
    case Accessibility::afterFirstUnlock:
        return "kSecAttrAccessibleAfterFirstUnlock";
    case Accessibility::always:
        return "kSecAttrAccessibleAlways";
    case Accessibility::whenPasscodeSetThisDeviceOnly:
        return "kSecAttrAccessibleWhenPasscodeSetThisDeviceOnly";
    case Accessibility::whenUnlockedThisDeviceOnly:
        return "kSecAttrAccessibleWhenUnlockedThisDeviceOnly";
    case Accessibility::afterFirstUnlockThisDeviceOnly:
        return "kSecAttrAccessibleAfterFirstUnlockThisDeviceOnly";
    case Accessibility::alwaysThisDeviceOnly:
        return "kSecAttrAccessibleAlwaysThisDeviceOnly";
    }
    // Reached by a number cast to the enum that matches no enumerator, such as 9; the result is an
    // empty view.
    return {};
}

} // namespace Security
