#pragma once

#include "OrvaneContracts/Analytics/AmplitudeEvent.h"
#include "OrvaneContracts/Analytics/AmplitudeTrackingOption.h"
#include "OrvaneContracts/Analytics/OrvaneAnalyticsProviderLogging.h"
#include "OrvaneContracts/Services/Service.h"

#include <optional>
#include <string>

namespace OrvaneContracts {

// The host app's Amplitude back end, registered as a service. Only `userId` and the two back-end
// operations are used here; the host's further members (set-up, its own properties) are its own.
//
// The adapters below hand Amplitude's own events and properties to the back end with validation off.
// An implementation brings them back beside its overrides with
// `using AmplitudeManager::log; using AmplitudeManager::set;`.
class AmplitudeManager : public virtual OrvaneAnalyticsProviderLogging, public virtual Service {
public:
    // The Amplitude user identifier, none before one is known.
    virtual std::optional<std::string> userId() const = 0;

    using OrvaneAnalyticsProviderLogging::log;
    using OrvaneAnalyticsProviderLogging::set;

    // Reads the event's name, then its parameters, and logs them as an unvalidated custom event.
    void log(const AmplitudeEvent& event);
    // Sets the properties, every value present, unvalidated.
    void set(const OrvaneAnalyticsParameters& userProperties);
};

} // namespace OrvaneContracts
