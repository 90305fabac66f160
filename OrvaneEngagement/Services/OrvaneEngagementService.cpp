/*
 * Holds what concrete engagement services share: the error for a refused event, and the bridge
 * from analytics calls to engagement calls. An analytics event goes through log to the virtual
 * handleEvent, and user properties go through set and profileProperties to the virtual
 * updateProfile. Profile values keep their type until sdkValue wraps them for the SDK.
 */
#include "OrvaneEngagement/Services/OrvaneEngagementService.h"

#include "OrvaneEngagement/Events/EngagementEventValidation.h"
#include "OrvaneEngagement/Events/EngagementValueTexts.h"

namespace OrvaneEngagement {

using Foundation::AnyValue;

OrvaneEngagementHandleEventError::OrvaneEngagementHandleEventError(Case value, std::string description)
    : m_case(std::move(value))
    , m_description(std::move(description))
{ }

OrvaneEngagementHandleEventError OrvaneEngagementHandleEventError::invalidEvent(
    std::vector<std::string> reasons)
{
    // Joined before the next line moves the reasons away; "a" and "b" give "a; b".
    auto description = EngagementEventValidation::joined(reasons);
    return OrvaneEngagementHandleEventError(InvalidEvent { std::move(reasons) }, std::move(description));
}

std::any OrvaneEngagementServiceProfileValue::sdkValue() const
{
    // The std::any holds the active alternative itself, not the variant, so the receiver casts to
    // the plain type.
    return std::visit([](const auto& value) { return std::any(value); }, m_value);
}

void OrvaneEngagementService::log(const OrvaneContracts::OrvaneAnalyticsEvent& event)
{
    try {
        handleEvent(event.eventName(), event.parameters());
    } catch (const OrvaneEngagementHandleEventError&) {
        // Already logged by the service; analytics events are fire and forget.
    }
}

void OrvaneEngagementService::set(const OrvaneContracts::OrvaneAnalyticsUserProperty& userProperties)
{
    // An empty property set still reaches updateProfile, which decides what to do with it.
    updateProfile(profileProperties(userProperties.properties()));
}

OrvaneEngagementProfileProperties profileProperties(
    const OrvaneContracts::OrvaneAnalyticsProperties& properties)
{
    OrvaneEngagementProfileProperties result;
    for (const auto& [key, value] : properties) {
        if (!value) {
            // A property without a value is sent as the text "nil", so its key is not dropped from
            // the update.
            result.emplace(key, "nil");
            continue;
        }
        switch (value->kind()) {
        case AnyValue::Kind::integer:
            result.emplace(key, *value->get<std::int64_t>());
            break;
        case AnyValue::Kind::float_:
            result.emplace(key, *value->get<float>());
            break;
        case AnyValue::Kind::double_:
            result.emplace(key, *value->get<double>());
            break;
        case AnyValue::Kind::boolean:
            result.emplace(key, *value->get<bool>());
            break;
        case AnyValue::Kind::string:
            result.emplace(key, *value->get<std::string>());
            break;
        case AnyValue::Kind::date:
            result.emplace(key, *value->get<Foundation::Date>());
            break;
        case AnyValue::Kind::data:
        case AnyValue::Kind::array:
        case AnyValue::Kind::dictionary: {
            // These kinds are sent as text: one whose debug description is X becomes
            // "Optional(X)".
            std::string text = "Optional(";
            text.append(EngagementValueTexts::debugDescription(*value)).push_back(')');
            result.emplace(key, std::move(text));
        } break;
        }
    }
    return result;
}

} // namespace OrvaneEngagement
