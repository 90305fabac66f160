/*
 * Pairs five service types with factories for their default implementations. None of the factories
 * uses the container handed to it, so no service here pulls in another through the container, and
 * the order of the calls only decides which entries remain when one of them is refused.
 */
#include "QVFrameworkCoreLogic/Services/CoreLogicServiceProvider.h"

#include "OrvaneContracts/Services/ServiceContainer.h"
#include "OrvaneContracts/Storage/KeyedStorageService.h"
#include "Platform/Foundation/Files/UserDefaults.h"
#include "QVFrameworkCoreLogic/Cache/CacheController.h"
#include "QVFrameworkCoreLogic/Connectivity/Connectivity.h"
#include "QVFrameworkCoreLogic/Connectivity/ConnectivityMonitor.h"
#include "QVFrameworkCoreLogic/Dates/DefaultDateService.h"
#include "QVFrameworkCoreLogic/Storage/UserDefaultsStorage.h"

namespace QVFrameworkCoreLogic {

void CoreLogicServiceProvider::register_(OrvaneContracts::ServiceContainer& services)
{
    using OrvaneContracts::ServiceContainer;
    using OrvaneContracts::ServiceType;

    // New objects per container.
    services.register_(
        ServiceType::of<DateService>(), [](ServiceContainer&) -> std::shared_ptr<DefaultDateService> {
            return DefaultDateService::create();
        });
    services.register_(ServiceType::of<OrvaneContracts::KeyedStorageService>(),
        [](ServiceContainer&) -> std::shared_ptr<UserDefaultsStorage> {
            // Only the wrapper is new for each container: all of them sit on the same standard
            // defaults.
            return UserDefaultsStorage::create(Foundation::UserDefaults::standard());
        });
    // Process-wide instances: every container filled here resolves them to the same objects.
    services.register_(
        ServiceType::of<CacheService>(), [](ServiceContainer&) -> std::shared_ptr<CacheController> {
            // The container caches the pointer it gets, so it becomes one more owner of the shared
            // object and does not end that object's life when it goes away itself.
            return CacheController::sharedInstance();
        });
    services.register_(ServiceType::of<ConnectivityService>(),
        [](ServiceContainer&) -> std::shared_ptr<Connectivity> { return Connectivity::default_(); });
    services.register_(ServiceType::of<ConnectivityMonitorService>(),
        [](ServiceContainer&) -> std::shared_ptr<ConnectivityMonitor> {
            return ConnectivityMonitor::default_();
        });
}

} // namespace QVFrameworkCoreLogic
