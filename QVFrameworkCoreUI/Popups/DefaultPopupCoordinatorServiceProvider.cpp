#include "QVFrameworkCoreUI/Popups/DefaultPopupCoordinatorServiceProvider.h"

#include "OrvaneContracts/Popup/PopupCoordinator.h"
#include "OrvaneContracts/Services/ServiceContainer.h"
#include "QVFrameworkCoreUI/Popups/DefaultPopupCoordinator.h"

namespace QVFrameworkCoreUI {

void DefaultPopupCoordinatorServiceProvider::register_(OrvaneContracts::ServiceContainer& services)
{
    services.register_(OrvaneContracts::ServiceType::of<OrvaneContracts::PopupCoordinator>(),
        [](OrvaneContracts::ServiceContainer& container) {
            // Request times and expiry follow the container's date source, so tests can move it; with
            // none registered the system's date serves.
            return DefaultPopupCoordinator::create(
                container.optionalGet<QVFrameworkCoreLogic::DateService>());
        });
}

} // namespace QVFrameworkCoreUI
