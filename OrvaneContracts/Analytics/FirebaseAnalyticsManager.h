#pragma once

#include "OrvaneContracts/Analytics/FirebaseEvent.h"
#include "OrvaneContracts/Analytics/OrvaneAnalyticsProviderLogging.h"
#include "OrvaneContracts/Services/Service.h"

#include <optional>
#include <string>

namespace OrvaneContracts {

// The host app's Firebase back end, registered as a service. The host's read-write setting, which
// nothing here uses, is its own.
//
// The adapters below hand Firebase's own events and properties to the back end with validation off.
// An implementation brings them back beside its overrides with
// `using FirebaseAnalyticsManager::log; using FirebaseAnalyticsManager::logScreen;`.
class FirebaseAnalyticsManager : public virtual OrvaneAnalyticsProviderLogging, public virtual Service {
public:
    // Records a screen view; every call made here passes no screen class.
    virtual void logScreen(const std::string& screenName, const std::optional<std::string>& screenClass) = 0;
    // None clears the user identifier.
    virtual void setUserId(const std::optional<std::string>& userId) = 0;

    using OrvaneAnalyticsProviderLogging::log;
    using OrvaneAnalyticsProviderLogging::set;

    // Logs the event under the text of its name, each parameter under the text of its key, as an
    // unvalidated custom event. Where two keys have one text, the later in the event's order wins.
    void log(const FirebaseEvent& event);
    // Sets the one property {name: value}, the value absent when none is given, unvalidated.
    void setUserProperty(const std::optional<std::string>& value, const std::string& name);
    // A screen view without a screen class.
    void logScreen(const std::string& screen);
    // Clears the user identifier.
    void purgeUserData();
};

} // namespace OrvaneContracts
