/*
 * Defines a closed set of log categories as a small value type that can be compared, hashed and
 * converted to and from its raw text. The private constructor leaves `general`, its copies and
 * fromRaw as the ways to get a value.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace QVFrameworkCoreLogic {

// This module's log categories: only `general` ("General").
class OrvaneCoreLogicLogCategory {
public:
    // Only declared here, since the class is still incomplete; the definition follows the class.
    static const OrvaneCoreLogicLogCategory general;

    // Exactly "General"; none otherwise.
    static std::optional<OrvaneCoreLogicLogCategory> fromRaw(std::string_view rawValue);
    static constexpr OrvaneCoreLogicLogCategory default_();
    // Doesn't look at `m_case`, so a second case would need changes here and in fromRaw.
    constexpr std::string_view rawValue() const noexcept { return "General"; }

    constexpr bool operator==(const OrvaneCoreLogicLogCategory&) const = default;

private:
    enum class Case : unsigned char { general };
    constexpr explicit OrvaneCoreLogicLogCategory(Case value)
        : m_case(value)
    { }
    Case m_case;
};

inline constexpr OrvaneCoreLogicLogCategory OrvaneCoreLogicLogCategory::general { Case::general };

constexpr OrvaneCoreLogicLogCategory OrvaneCoreLogicLogCategory::default_()
{
    return general;
}

inline std::optional<OrvaneCoreLogicLogCategory> OrvaneCoreLogicLogCategory::fromRaw(
    std::string_view rawValue)
{
    if (rawValue == "General")
        return general;
    return std::nullopt;
}

} // namespace QVFrameworkCoreLogic

template<> struct std::hash<QVFrameworkCoreLogic::OrvaneCoreLogicLogCategory> {
    std::size_t operator()(const QVFrameworkCoreLogic::OrvaneCoreLogicLogCategory& category) const noexcept
    {
        // Equal categories have equal raw text and therefore equal hashes, as unordered containers
        // require.
        return std::hash<std::string_view>()(category.rawValue());
    }
};
