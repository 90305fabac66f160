#pragma once

#include "Platform/CoreLocation/Location.h"
#include "QVFrameworkCoreLogic/Location/LocationControllerAuthorizationDelegate.h"
#include "QVFrameworkCoreLogic/Location/LocationControllerDelegate.h"
#include "QVFrameworkCoreLogic/Location/LocationControllerResult.h"

#include <memory>
#include <optional>

namespace QVFrameworkCoreLogic {

// What a client needs of a location controller: the state of location services, the last fix, and
// registration for the next fix and for authorization changes. LocationController is one; a test
// can stand in another.
class LocationControlling {
public:
    virtual ~LocationControlling() = default;

    virtual bool locationServicesEnabled() const = 0;
    virtual bool locationServicesAuthorized() const = 0;
    virtual std::optional<CoreLocation::Location> currentLocation() const = 0;
    virtual LocationControllerResult addSingleLocationUpdateDelegate(
        const std::shared_ptr<LocationControllerDelegate>& delegate)
        = 0;
    virtual void addAuthorizationDelegate(
        const std::shared_ptr<LocationControllerAuthorizationDelegate>& delegate)
        = 0;

protected:
    LocationControlling() = default;
    LocationControlling(const LocationControlling&) = default;
    LocationControlling& operator=(const LocationControlling&) = default;
};

} // namespace QVFrameworkCoreLogic
