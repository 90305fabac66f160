/*
 * Puts the framework's Application service into the default container at start-up.
 */
#include "Abacor/Services/AbacorServicesCoordinator.h"

#include "Abacor/Services/DefaultApplication.h"
#include "Abacor/Services/Services.h"
#include "Abacor/Shared/AssertionCoordinator.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

#include <string>

namespace Abacor {

namespace {

// Constructed at load time, so the host can create a coordinator by name without linking to the
// class.
const Foundation::RuntimeClassRegistration s_runtimeClass(
    "Abacor.AbacorServicesCoordinator", [] { return AbacorServicesCoordinator::create(); });

} // namespace

std::shared_ptr<AbacorServicesCoordinator> AbacorServicesCoordinator::create()
{
    return std::make_shared<AbacorServicesCoordinator>();
}

void AbacorServicesCoordinator::registerServices()
{
    const auto& services = Services::default_();
    auto application = DefaultApplication::create();
    try {
        // Filed under the Application interface, so users look it up without knowing
        // DefaultApplication.
        services->defaultContainer()->register_(application, { ServiceIdentifier::of<Application>() });
    } catch (const DefaultServiceContainer::Error& error) {
        // Only the container's own error is caught here; any other exception reaches the caller.
        AssertionCoordinator::assertionFailure(std::string("Failed to register services: ") + error.what(),
            "Abacor/AbacorServicesCoordinator", 22);
    }
}

} // namespace Abacor
