#pragma once

#include "OrvaneContracts/Services/ServiceProvider.h"

namespace QVFrameworkCoreUI {

// Registers the popup coordinator under the `PopupCoordinator` contract (default identifier). The
// container makes it on the first lookup and keeps it. The host runs this before anything that
// looks the coordinator up (the engagement service's provider among them). The coordinator's dates
// are the container's DateService, or the system's when none is registered; a DateService factory
// that fails fails the coordinator's lookup.
class DefaultPopupCoordinatorServiceProvider final : public OrvaneContracts::ServiceProvider {
public:
    DefaultPopupCoordinatorServiceProvider() = default;

    // A refused registration propagates unchanged.
    void register_(OrvaneContracts::ServiceContainer& services) override;
};

} // namespace QVFrameworkCoreUI
