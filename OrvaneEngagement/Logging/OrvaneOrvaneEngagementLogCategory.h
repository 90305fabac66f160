/*
 * Models a closed set of log categories as a value type whose private constructor leaves other
 * code only the named constants, the default and a successful parse to start from. Parsing and
 * hashing both go through the text derived from the stored case, so they follow any change to it.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace OrvaneEngagement {

// The engagement module's log categories: `general` ("General") and `cleverTap` ("CleverTap").
class OrvaneOrvaneEngagementLogCategory {
public:
    static const OrvaneOrvaneEngagementLogCategory general;
    static const OrvaneOrvaneEngagementLogCategory cleverTap;

    // Exactly one of the two raw values (case-sensitive, whole text); none otherwise.
    static constexpr std::optional<OrvaneOrvaneEngagementLogCategory> fromRaw(std::string_view rawValue);
    static constexpr OrvaneOrvaneEngagementLogCategory default_();
    constexpr std::string_view rawValue() const noexcept
    {
        // A third case would come out as "CleverTap" here unless this choice is extended.
        return m_case == Case::general ? "General" : "CleverTap";
    }

    constexpr bool operator==(const OrvaneOrvaneEngagementLogCategory&) const = default;

private:
    enum class Case : unsigned char { general, cleverTap };
    constexpr explicit OrvaneOrvaneEngagementLogCategory(Case value)
        : m_case(value)
    { }
    Case m_case;
};

// Defined after the class because a constexpr object needs a complete type, which the class is not
// inside its own body.
inline constexpr OrvaneOrvaneEngagementLogCategory OrvaneOrvaneEngagementLogCategory::general {
    Case::general
};
inline constexpr OrvaneOrvaneEngagementLogCategory OrvaneOrvaneEngagementLogCategory::cleverTap {
    Case::cleverTap
};

constexpr OrvaneOrvaneEngagementLogCategory OrvaneOrvaneEngagementLogCategory::default_()
{
    return general;
}

constexpr std::optional<OrvaneOrvaneEngagementLogCategory> OrvaneOrvaneEngagementLogCategory::fromRaw(
    std::string_view rawValue)
{
    // "General" matches on the first pass, while "general" matches neither and ends in nullopt. A
    // new category must join this list to be parsed.
    for (auto category : { general, cleverTap }) {
        if (category.rawValue() == rawValue)
            return category;
    }
    return std::nullopt;
}

} // namespace OrvaneEngagement

// Equal categories have equal texts and so equal hashes, as unordered containers require.
template<> struct std::hash<OrvaneEngagement::OrvaneOrvaneEngagementLogCategory> {
    std::size_t operator()(const OrvaneEngagement::OrvaneOrvaneEngagementLogCategory& category) const noexcept
    {
        return std::hash<std::string_view>()(category.rawValue());
    }
};
