/*
 * Rewraps Amplitude's events and property maps as custom analytics values, which select the
 * inherited log and set overloads rather than calling these adapters again.
 */
#include "OrvaneContracts/Analytics/AmplitudeManager.h"

namespace OrvaneContracts {

void AmplitudeManager::log(const AmplitudeEvent& event)
{
    std::string name = event.name();
    OrvaneAnalyticsParameters parameters = event.parameters();
    log(OrvaneAnalyticsEvent::custom(std::move(name), std::move(parameters), false));
}

void AmplitudeManager::set(const OrvaneAnalyticsParameters& userProperties)
{
    set(OrvaneAnalyticsUserProperty::custom(presentProperties(userProperties), false));
}

} // namespace OrvaneContracts
