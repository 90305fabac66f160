#pragma once

#include "OrvaneContracts/Services/ServiceProvider.h"

namespace OrvaneEngagement {

// Registers a factory of CleverTapRemoteConfigService under that class itself (not under the
// RemoteConfigService contract), with the default identifier: the container builds the service on
// its first lookup and keeps it. The service's client is the engagement SDK's shared instance, asked
// for afresh by every operation; its connectivity and dates are the container's ConnectivityService
// and DateService, or the shared Connectivity and the system's date when the container has none
// registered (a factory of theirs that fails fails the service's lookup). A refused registration
// propagates.
class CleverTapRemoteConfigServiceProvider final : public OrvaneContracts::ServiceProvider {
public:
    CleverTapRemoteConfigServiceProvider() = default;

    void register_(OrvaneContracts::ServiceContainer& services) override;
};

} // namespace OrvaneEngagement
