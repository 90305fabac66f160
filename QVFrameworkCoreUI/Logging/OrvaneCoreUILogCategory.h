/*
 * A closed pair of log category values that convert to and from their text and can key unordered
 * containers; the constructor from a case is private, so outside code copies one of the two
 * constants.
 */
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace QVFrameworkCoreUI {

// The UI module's log categories: `general` ("General") and `tooltips` ("OrvaneTooltips").
class OrvaneCoreUILogCategory {
public:
    // Only declared here, because a constexpr object of this type needs the complete class; the
    // definitions follow it.
    static const OrvaneCoreUILogCategory general;
    static const OrvaneCoreUILogCategory tooltips;

    // Exactly one of the two raw values (case-sensitive, whole text); none otherwise.
    static constexpr std::optional<OrvaneCoreUILogCategory> fromRaw(std::string_view rawValue);
    static constexpr OrvaneCoreUILogCategory default_();
    constexpr std::string_view rawValue() const noexcept
    {
        // Everything but general yields the second text, so a new case needs its own branch here
        // and an entry in fromRaw's list.
        return m_case == Case::general ? "General" : "OrvaneTooltips";
    }

    constexpr bool operator==(const OrvaneCoreUILogCategory&) const = default;

private:
    enum class Case : unsigned char { general, tooltips };
    constexpr explicit OrvaneCoreUILogCategory(Case value)
        : m_case(value)
    { }
    Case m_case;
};

inline constexpr OrvaneCoreUILogCategory OrvaneCoreUILogCategory::general { Case::general };
inline constexpr OrvaneCoreUILogCategory OrvaneCoreUILogCategory::tooltips { Case::tooltips };

constexpr OrvaneCoreUILogCategory OrvaneCoreUILogCategory::default_()
{
    return general;
}

constexpr std::optional<OrvaneCoreUILogCategory> OrvaneCoreUILogCategory::fromRaw(std::string_view rawValue)
{
    // Matching through rawValue keeps the texts in one place; "Tooltips" equals neither and gives
    // nullopt.
    for (auto category : { general, tooltips }) {
        if (category.rawValue() == rawValue)
            return category;
    }
    return std::nullopt;
}

} // namespace QVFrameworkCoreUI

template<> struct std::hash<QVFrameworkCoreUI::OrvaneCoreUILogCategory> {
    std::size_t operator()(const QVFrameworkCoreUI::OrvaneCoreUILogCategory& category) const noexcept
    {
        // Equal categories have equal text, hence equal hashes.
        return std::hash<std::string_view>()(category.rawValue());
    }
};
