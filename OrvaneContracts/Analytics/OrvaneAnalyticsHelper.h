#pragma once

#include "Platform/Foundation/Coding/AnyValue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace OrvaneContracts {

// An event's parameter map: text keys to values of any kind. The model itself writes texts, Booleans
// and integers only, which stay distinct kinds.
using OrvaneAnalyticsParameters = Foundation::AnyValue::Dictionary;
// A map of user properties: a key may be present with no value.
using OrvaneAnalyticsProperties = std::map<std::string, std::optional<Foundation::AnyValue>, std::less<>>;

// The naming rule of event names, parameter keys and user-property keys: lower-case ASCII letters and
// digits, in runs joined by single underscores, no underscore at either end, not empty. Every other
// character is refused, line terminators included (a regular expression's "$" would let a final
// newline through).
bool isSnakeCase(std::string_view text) noexcept;

// The checks handed to AssertionCoordinator::default_() each time a name or a map is produced. The
// outcome never changes what is returned; what a failure does is the installed strategy's business.
// Each reports the position "OrvaneContracts/OrvaneAnalyticsHelper" with its own line.
namespace OrvaneAnalyticsHelper {
inline constexpr std::uint64_t eventNameLine = 15;
inline constexpr std::uint64_t parameterKeyLine = 23;
inline constexpr std::uint64_t propertyKeyLine = 32;
} // namespace OrvaneAnalyticsHelper

// One check of the name: "Analytics event name must be snake_case: \"<name>\"".
void assertSnakeCaseEventName(std::string_view name);
// One check per key, in the map's order: "Analytics parameter key must be snake_case: \"<key>\"".
OrvaneAnalyticsParameters assertSnakeCaseParameterKeys(OrvaneAnalyticsParameters parameters);
// One check per key, in the map's order: "Analytics property key must be snake_case: \"<key>\"".
OrvaneAnalyticsProperties assertSnakeCasePropertyKeys(OrvaneAnalyticsProperties properties);

} // namespace OrvaneContracts
