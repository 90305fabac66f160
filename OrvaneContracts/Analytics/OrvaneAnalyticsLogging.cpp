/*
 * Funnels the convenience forms into the two virtual calls, first wrapping loose names and maps as
 * custom values.
 */
#include "OrvaneContracts/Analytics/OrvaneAnalyticsLogging.h"

namespace OrvaneContracts {

void OrvaneAnalyticsLogging::log(const OrvaneAnalyticsEvent& event)
{
    log(event, std::nullopt);
}

void OrvaneAnalyticsLogging::set(const OrvaneAnalyticsUserProperty& userProperties)
{
    set(userProperties, std::nullopt);
}

void OrvaneAnalyticsLogging::log(std::string eventName, OrvaneAnalyticsParameters parameters,
    const std::optional<OrvaneAnalyticsProviders>& providers)
{
    // Validation is only requested here; the checks run whenever the event's name or parameters
    // are read.
    log(OrvaneAnalyticsEvent::custom(std::move(eventName), std::move(parameters), true), providers);
}

// Parameter values are not optional, so a key without one cannot be passed here.
void OrvaneAnalyticsLogging::setUserProperties(
    const OrvaneAnalyticsParameters& properties, const std::optional<OrvaneAnalyticsProviders>& providers)
{
    set(OrvaneAnalyticsUserProperty::custom(presentProperties(properties), true), providers);
}

} // namespace OrvaneContracts
