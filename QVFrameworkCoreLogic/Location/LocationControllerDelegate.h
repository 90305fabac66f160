#pragma once

#include "Platform/CoreLocation/Location.h"
#include "Platform/Foundation/Runtime/Error.h"

#include <vector>

namespace QVFrameworkCoreLogic {

class LocationController;

// Wants location fixes (the next one, or every one). Called on the location manager's callback thread.
class LocationControllerDelegate {
public:
    virtual ~LocationControllerDelegate() = default;

    // New locations, as the manager gave them.
    virtual void locationControllerReceivedLocations(
        LocationController& controller, const std::vector<CoreLocation::Location>& locations)
        = 0;
    virtual void locationControllerDidFailWithError(
        LocationController& controller, const Foundation::Error& error)
        = 0;
};

} // namespace QVFrameworkCoreLogic
