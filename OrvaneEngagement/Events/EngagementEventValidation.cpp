/*
 * Turns an event's name and properties into texts saying which limits it breaks. One pass over the
 * properties runs the checks, measuring each value through its text form, and a separate step
 * folds the list into one line. Nothing is kept between calls, and the event itself is never
 * changed or shortened.
 */
#include "OrvaneEngagement/Events/EngagementEventValidation.h"

#include "OrvaneEngagement/Events/EngagementValueTexts.h"
#include "Platform/Foundation/Text/StringFunctions.h"

#include <algorithm>

namespace OrvaneEngagement::EngagementEventValidation {

using Foundation::AnyValue;

std::optional<std::string> measuredText(const AnyValue& value)
{
    if (const auto* text = value.get<std::string>())
        return *text;
    if (const auto* integer = value.get<std::int64_t>())
        return EngagementValueTexts::description(*integer);
    if (const auto* real = value.get<double>())
        return EngagementValueTexts::description(*real);
    if (const auto* boolean = value.get<bool>())
        return std::string(*boolean ? "true" : "false");
    if (const auto* date = value.get<Foundation::Date>())
        return EngagementValueTexts::description(*date);
    return std::nullopt;
}

std::vector<std::string> reasons(std::string_view eventName, const AnyValue::Dictionary& parameters)
{
    std::vector<std::string> found;
    if (std::find(reservedEventNames.begin(), reservedEventNames.end(), eventName)
        != reservedEventNames.end()) {
        std::string reason = "Event name ";
        reason.append(eventName).append(" is reserved and cannot be used.");
        found.push_back(std::move(reason));
    }
    // Exactly 16 properties pass; a larger map adds this reason once, whatever the excess.
    if (parameters.size() > maximumPropertyCount)
        found.emplace_back("Maximum number of event properties is 16.");
    for (const auto& [key, value] : parameters) {
        // A long key does not end the checks for its property, so one property can give two
        // reasons.
        if (Foundation::characterCount(key) > maximumKeyCharacters) {
            std::string reason = "Event property key ";
            reason.append(key).append(" exceeds 32 characters and will be truncated.");
            found.push_back(std::move(reason));
        }
        auto text = measuredText(value);
        // No text means an unsupported kind. An empty string still has a text, of 0 bytes, and
        // passes.
        if (!text) {
            std::string reason = "Event property value for key ";
            reason.append(key)
                .append(" must be String, Int, Double, Bool, or Date. Got: ")
                .append(EngagementValueTexts::typeName(value.kind()));
            found.push_back(std::move(reason));
            continue;
        }
        // Counts bytes, unlike the key check: 21 two-byte letters make 42 and break the limit.
        if (text->size() > maximumValueBytes) {
            std::string reason = "Event property value for key ";
            reason.append(key).append(" exceeds 40 bytes and will be truncated.");
            found.push_back(std::move(reason));
        }
    }
    return found;
}

// An empty list gives an empty text.
std::string joined(const std::vector<std::string>& reasons)
{
    std::string text;
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        if (i > 0)
            text.append("; ");
        text.append(reasons[i]);
    }
    return text;
}

} // namespace OrvaneEngagement::EngagementEventValidation
