/*
 * Fills an event's parameter map, wrapping text keys as custom names; the text-name constructor
 * delegates, so both store parameters alike.
 */
#include "OrvaneContracts/Analytics/FirebaseEvent.h"

namespace OrvaneContracts {

FirebaseEvent::FirebaseEvent(FirebaseEventParameterName event, const OrvaneAnalyticsParameters& parameters)
    : m_event(std::move(event))
{
    for (const auto& [key, value] : parameters)
        m_parameters.insert_or_assign(FirebaseEventParameterName::custom(key), value);
}

FirebaseEvent::FirebaseEvent(std::string eventName, const OrvaneAnalyticsParameters& parameters)
    : FirebaseEvent(FirebaseEventParameterName::custom(std::move(eventName)), parameters)
{ }

// Replaces only an equal key: adding price() leaves an existing custom("price") in place.
void FirebaseEvent::add(Foundation::AnyValue parameter, const FirebaseEventParameterName& name)
{
    m_parameters.insert_or_assign(name, std::move(parameter));
}

} // namespace OrvaneContracts
