#pragma once

#include "Platform/Foundation/Coding/AnyValue.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The engagement SDK's limits on events, checked before anything is recorded. Every reason is
// collected before the decision, in this order: a reserved name, the number of properties, then for
// each property in key order its key's length in characters (user-perceived, so "é" and a flag count
// one each), its value's kind, and the UTF-8 length of its value's text. Any reason refuses the event,
// the "will be truncated" ones too.
namespace OrvaneEngagement::EngagementEventValidation {

inline constexpr std::array<std::string_view, 7> reservedEventNames { "Stayed", "Notification Clicked",
    "Notification Viewed", "UTM Visited", "Notification Sent", "App Launched", "wzrk_d" };
inline constexpr std::size_t maximumPropertyCount = 16;
inline constexpr std::size_t maximumKeyCharacters = 32;
inline constexpr std::size_t maximumValueBytes = 40;

// The text a value is measured by, trying the kinds in the order text, integer, double, Boolean,
// date; none for every other kind (float, data, list, map).
std::optional<std::string> measuredText(const Foundation::AnyValue& value);

// Every reason the event breaks a limit; empty when it is valid.
std::vector<std::string> reasons(
    std::string_view eventName, const Foundation::AnyValue::Dictionary& parameters);

// The reasons as one text, joined with "; ".
std::string joined(const std::vector<std::string>& reasons);

} // namespace OrvaneEngagement::EngagementEventValidation
