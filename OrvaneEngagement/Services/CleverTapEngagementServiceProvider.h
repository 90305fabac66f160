#pragma once

#include "OrvaneContracts/Services/ServiceProvider.h"
#include "OrvaneEngagement/Services/CleverTapEngagementConfig.h"

namespace OrvaneEngagement {

// Builds the engagement service at once and registers that instance for OrvaneEngagementService under
// the default identifier. Without an SDK instance nothing is registered and registration still
// returns normally; a refused registration (the type already taken) propagates. Run it after the
// popup coordinator's provider, on the main thread.
class CleverTapEngagementServiceProvider final : public OrvaneContracts::ServiceProvider {
public:
    CleverTapEngagementServiceProvider(CleverTapEngagementConfig config, CleverTapEngagementInfo info)
        : config(std::move(config))
        , info(std::move(info))
    { }

    void register_(OrvaneContracts::ServiceContainer& services) override;

    const CleverTapEngagementConfig config;
    const CleverTapEngagementInfo info;
};

} // namespace OrvaneEngagement
