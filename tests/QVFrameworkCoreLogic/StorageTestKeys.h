#pragma once

#include <string>

namespace StorageTesting {

// A host's key enumeration: its key strings come from a free `key` function beside it.
enum class SettingsKey { theme, launchCount, ratio, shown, payload };

inline std::string key(SettingsKey k)
{
    switch (k) {
    case SettingsKey::theme:
        return "theme";
    case SettingsKey::launchCount:
        return "launchCount";
    case SettingsKey::ratio:
        return "ratio";
    case SettingsKey::shown:
        return "shown";
    case SettingsKey::payload:
        return "payload";
    }
    return "";
}

// A key type with a member: a different type that can name the same strings.
struct NamedKey {
    std::string name;
    std::string key() const { return name; }
    bool operator==(const NamedKey&) const = default;
};

} // namespace StorageTesting
