#pragma once

#include "OrvaneContracts/Analytics/OrvaneAnalyticsEvent.h"
#include "OrvaneContracts/Analytics/OrvaneAnalyticsUserProperty.h"

namespace OrvaneContracts {

// One analytics back end: the engagement service, the Amplitude and Firebase managers. The thread a
// back end runs on is its own choice.
class OrvaneAnalyticsProviderLogging {
public:
    virtual ~OrvaneAnalyticsProviderLogging() = default;

    virtual void log(const OrvaneAnalyticsEvent& event) = 0;
    virtual void set(const OrvaneAnalyticsUserProperty& userProperties) = 0;

protected:
    OrvaneAnalyticsProviderLogging() = default;
    OrvaneAnalyticsProviderLogging(const OrvaneAnalyticsProviderLogging&) = default;
    OrvaneAnalyticsProviderLogging& operator=(const OrvaneAnalyticsProviderLogging&) = default;
};

} // namespace OrvaneContracts
