#pragma once

#include "OrvaneContracts/Services/ServiceProvider.h"

namespace QVFrameworkCoreLogic {

// Puts the module's default services into a container, each under the default identifier, in this
// order: DateService (a new DefaultDateService), KeyedStorageService (a new UserDefaultsStorage over
// the standard user defaults), CacheService (the shared CacheController), ConnectivityService
// (Connectivity::default_()) and ConnectivityMonitorService (ConnectivityMonitor::default_()).
//
// A host runs it once at start-up, before anything resolves these services. Registering creates
// nothing: each factory runs on the container's first lookup of its type. The first refused
// registration (a type already registered) stops the rest and propagates unchanged; the earlier ones
// stay. The provider keeps no state.
class CoreLogicServiceProvider final : public OrvaneContracts::ServiceProvider {
public:
    CoreLogicServiceProvider() = default;

    void register_(OrvaneContracts::ServiceContainer& services) override;
};

} // namespace QVFrameworkCoreLogic
