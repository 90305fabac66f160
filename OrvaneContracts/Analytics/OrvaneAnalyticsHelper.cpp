#include "OrvaneContracts/Analytics/OrvaneAnalyticsHelper.h"

#include "OrvaneContracts/Assertions/AssertionCoordinator.h"

namespace OrvaneContracts {

namespace {

constexpr StaticString helperFile = "OrvaneContracts/OrvaneAnalyticsHelper";

// The message names the text between double quotes; it is built whether or not the rule holds.
void assertSnakeCase(std::string_view prefix, std::string_view text, std::uint64_t line)
{
    std::string message;
    message.reserve(prefix.size() + text.size() + 2);
    message.append(prefix).append("\"").append(text).append("\"");
    AssertionCoordinator::assert_(isSnakeCase(text), message, helperFile, line);
}

} // namespace

bool isSnakeCase(std::string_view text) noexcept
{
    // Starting as if after an underscore refuses a leading one and, at the end, the empty text.
    bool afterUnderscore = true;
    for (char c : text) {
        if (c == '_') {
            if (afterUnderscore)
                return false;
            afterUnderscore = true;
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            afterUnderscore = false;
        } else {
            return false;
        }
    }
    return !afterUnderscore;
}

void assertSnakeCaseEventName(std::string_view name)
{
    assertSnakeCase("Analytics event name must be snake_case: ", name, OrvaneAnalyticsHelper::eventNameLine);
}

OrvaneAnalyticsParameters assertSnakeCaseParameterKeys(OrvaneAnalyticsParameters parameters)
{
    for (const auto& [key, value] : parameters)
        assertSnakeCase(
            "Analytics parameter key must be snake_case: ", key, OrvaneAnalyticsHelper::parameterKeyLine);
    return parameters;
}

OrvaneAnalyticsProperties assertSnakeCasePropertyKeys(OrvaneAnalyticsProperties properties)
{
    for (const auto& [key, value] : properties)
        assertSnakeCase(
            "Analytics property key must be snake_case: ", key, OrvaneAnalyticsHelper::propertyKeyLine);
    return properties;
}

} // namespace OrvaneContracts
