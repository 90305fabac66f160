/*
 * Creates the service while the provider registers and files it under its interface type; when
 * create returns null, the container is left unchanged and nothing is thrown.
 */
#include "OrvaneEngagement/Services/CleverTapEngagementServiceProvider.h"

#include "OrvaneContracts/Services/ServiceContainer.h"
#include "OrvaneEngagement/Services/CleverTapEngagementService.h"

namespace OrvaneEngagement {

void CleverTapEngagementServiceProvider::register_(OrvaneContracts::ServiceContainer& services)
{
    if (auto service = CleverTapEngagementService::create(config, info.launchOptions))
        services.register_(std::move(service), OrvaneContracts::ServiceType::of<OrvaneEngagementService>());
}

} // namespace OrvaneEngagement
