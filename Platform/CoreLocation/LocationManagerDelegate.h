#pragma once

#include "Platform/CoreLocation/Location.h"
#include "Platform/Foundation/Runtime/Error.h"

#include <vector>

namespace CoreLocation {

class LocationManager;

// Hears of a location manager's events, on the manager's callback thread. Every method is optional.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;

    // The app's authorization changed; read the new status from the manager.
    virtual void locationManagerDidChangeAuthorization(LocationManager& manager)
    {
        static_cast<void>(manager);
    }
    // New fixes, oldest first.
    virtual void locationManagerDidUpdateLocations(
        LocationManager& manager, const std::vector<Location>& locations)
    {
        static_cast<void>(manager);
        static_cast<void>(locations);
    }
    virtual void locationManagerDidFailWithError(LocationManager& manager, const Foundation::Error& error)
    {
        static_cast<void>(manager);
        static_cast<void>(error);
    }
};

} // namespace CoreLocation
