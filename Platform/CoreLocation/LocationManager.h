#pragma once

#include "Platform/CoreLocation/AuthorizationStatus.h"
#include "Platform/CoreLocation/Location.h"
#include "Platform/CoreLocation/LocationManagerDelegate.h"

#include <memory>
#include <optional>

namespace CoreLocation {

// A location manager: the app's authorization, the last fix, and location updates that reach the
// delegate (held weakly) on the manager's callback thread. Abstract, so that another implementation
// can stand in for the system's.
class LocationManager {
public:
    // The system's manager. No location hardware is known to this system, so it is the simulated
    // manager (services off until enabled), which a host or a test drives.
    static std::shared_ptr<LocationManager> create();

    virtual ~LocationManager() = default;

    virtual AuthorizationStatus authorizationStatus() const = 0;
    // Metres; LocationAccuracyBest asks for the best there is.
    virtual double desiredAccuracy() const = 0;
    virtual void setDesiredAccuracy(double accuracy) = 0;
    // The last fix, if any.
    virtual std::optional<Location> location() const = 0;
    // Whether location services are on for the device.
    virtual bool locationServicesEnabled() const = 0;
    virtual std::shared_ptr<LocationManagerDelegate> delegate() const = 0;
    virtual void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) = 0;
    // Asks the user for permission while the app is in use, when nobody has decided yet.
    virtual void requestWhenInUseAuthorization() = 0;
    virtual void startUpdatingLocation() = 0;
    virtual void stopUpdatingLocation() = 0;
};

} // namespace CoreLocation
