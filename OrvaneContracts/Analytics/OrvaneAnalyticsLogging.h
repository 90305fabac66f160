#pragma once

#include "OrvaneContracts/Analytics/OrvaneAnalyticsEvent.h"
#include "OrvaneContracts/Analytics/OrvaneAnalyticsProvider.h"
#include "OrvaneContracts/Analytics/OrvaneAnalyticsUserProperty.h"
#include "OrvaneContracts/Services/Service.h"

#include <optional>
#include <string>

namespace OrvaneContracts {

// The app-wide analytics logger, registered by the host app, which decides how a choice of back ends
// (or none) is honoured; the system only passes it along.
//
// The non-virtual forms below are not part of the contract and always forward to the two requirements.
// An implementation brings them back beside its overrides with
// `using OrvaneAnalyticsLogging::log; using OrvaneAnalyticsLogging::set;`.
//
// A screen-name form is not offered: the system declares one with no effect and never calls it; screen
// views go to the Firebase back end (`FirebaseAnalyticsManager::logScreen`).
class OrvaneAnalyticsLogging : public virtual Service {
public:
    virtual void log(
        const OrvaneAnalyticsEvent& event, const std::optional<OrvaneAnalyticsProviders>& providers)
        = 0;
    virtual void set(const OrvaneAnalyticsUserProperty& userProperties,
        const std::optional<OrvaneAnalyticsProviders>& providers)
        = 0;

    // With no choice of back ends.
    void log(const OrvaneAnalyticsEvent& event);
    void set(const OrvaneAnalyticsUserProperty& userProperties);

    // A custom event that is always validated.
    void log(std::string eventName, OrvaneAnalyticsParameters parameters,
        const std::optional<OrvaneAnalyticsProviders>& providers);
    // Custom user properties, every value present, always validated.
    void setUserProperties(const OrvaneAnalyticsParameters& properties,
        const std::optional<OrvaneAnalyticsProviders>& providers);
};

} // namespace OrvaneContracts
