#pragma once

#include "Platform/CoreLocation/AuthorizationStatus.h"

namespace QVFrameworkCoreLogic {

class LocationController;

// Hears of authorization changes, on the location manager's callback thread.
class LocationControllerAuthorizationDelegate {
public:
    virtual ~LocationControllerAuthorizationDelegate() = default;

    virtual void locationControllerDidChangeAuthorizationWithStatus(
        LocationController& controller, CoreLocation::AuthorizationStatus status)
        = 0;
};

} // namespace QVFrameworkCoreLogic
