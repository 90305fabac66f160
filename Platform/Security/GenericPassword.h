#pragma once

#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Security/Accessibility.h"

#include <optional>
#include <string>

namespace Security {

// Which generic-password items a call is about: those of this service and account, of this access
// group (none: any group when reading, the app's own when adding) and this synchronizable flag.
struct GenericPasswordQuery {
    std::string service;
    std::string account;
    std::optional<std::string> accessGroup;
    bool synchronizable = false;

    bool operator==(const GenericPasswordQuery&) const = default;
};

// What an add sets, or an update changes (an absent attribute stays as it is; an add without them
// stores empty data, readable when unlocked).
struct GenericPasswordAttributes {
    std::optional<Foundation::Data> valueData;
    std::optional<Accessibility> accessible;
};

// One stored item. The app's own access group is the empty text.
struct GenericPassword {
    std::string service;
    std::string account;
    std::string accessGroup;
    bool synchronizable = false;
    Accessibility accessible = Accessibility::whenUnlocked;
    Foundation::Data valueData;

    bool operator==(const GenericPassword&) const = default;
};

} // namespace Security
