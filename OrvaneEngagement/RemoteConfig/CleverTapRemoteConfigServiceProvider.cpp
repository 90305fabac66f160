/*
 * Registers a factory that builds the remote config service from three parts: a function that
 * wraps the SDK's shared instance, and the connectivity and date services, each taken from the
 * container or, failing that, from a default.
 */
#include "OrvaneEngagement/RemoteConfig/CleverTapRemoteConfigServiceProvider.h"

#include "OrvaneContracts/Services/ServiceContainer.h"
#include "OrvaneEngagement/RemoteConfig/CleverTapRemoteConfigService.h"
#include "QVFrameworkCoreLogic/Connectivity/Connectivity.h"
#include "QVFrameworkCoreLogic/Dates/DefaultDateService.h"
#include "Vendor/CleverTapSDK/CleverTap.h"

namespace OrvaneEngagement {

namespace {

// The fallback is a function, not a ready object, so the default is created or fetched only when
// the container has no such service.
template<class T, class Fallback>
std::shared_ptr<T> resolve(OrvaneContracts::ServiceContainer& container, Fallback fallback)
{
    // Not registered: the fallback serves.
    if (auto service = container.optionalGet<T>())
        return service;
    return fallback();
}

} // namespace

void CleverTapRemoteConfigServiceProvider::register_(OrvaneContracts::ServiceContainer& services)
{
    services.register_(OrvaneContracts::ServiceType::of<CleverTapRemoteConfigService>(),
        [](OrvaneContracts::ServiceContainer& container) {
            return CleverTapRemoteConfigService::create(
                []() -> std::shared_ptr<CleverTapRemoteConfigClient> {
                    // The shared instance is looked up when the service calls this function, not
                    // when the factory runs, so the service can be built before the instance
                    // exists.
                    return CleverTapInstanceRemoteConfigClient::create(
                        CleverTapSDK::CleverTap::sharedInstance());
                },
                resolve<QVFrameworkCoreLogic::ConnectivityService>(container,
                    [] {
                        return std::static_pointer_cast<QVFrameworkCoreLogic::ConnectivityService>(
                            QVFrameworkCoreLogic::Connectivity::default_());
                    }),
                resolve<QVFrameworkCoreLogic::DateService>(container, [] {
                    return std::static_pointer_cast<QVFrameworkCoreLogic::DateService>(
                        QVFrameworkCoreLogic::DefaultDateService::create());
                }));
        });
}

} // namespace OrvaneEngagement
