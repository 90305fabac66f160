#pragma once

#include "Platform/CoreLocation/LocationManager.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace Dispatch {
class Queue;
}

namespace CoreLocation {

// A location manager whose world is set from outside: whether services are on, what the user
// decided, and the fixes and failures the hardware would give. Events reach the delegate as the
// system's do: asynchronously, one at a time, on the manager's own callback queue, and fixes and
// failures only while updates run. Thread-safe.
class SimulatedLocationManager final : public LocationManager,
                                       public std::enable_shared_from_this<SimulatedLocationManager> {
public:
    static std::shared_ptr<SimulatedLocationManager> create(
        AuthorizationStatus status = AuthorizationStatus::notDetermined, bool servicesEnabled = false);

    AuthorizationStatus authorizationStatus() const override;
    double desiredAccuracy() const override;
    void setDesiredAccuracy(double accuracy) override;
    // The last fix, kept while services are off, but only while the user allows location use (as the
    // system hides it otherwise).
    std::optional<Location> location() const override;
    bool locationServicesEnabled() const override;
    std::shared_ptr<LocationManagerDelegate> delegate() const override;
    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) override;
    void requestWhenInUseAuthorization() override;
    void startUpdatingLocation() override;
    void stopUpdatingLocation() override;

    // The world.
    void setLocationServicesEnabled(bool enabled);
    // The user's decision; a change tells the delegate.
    void setAuthorizationStatus(AuthorizationStatus status);
    // The fix the system kept from before (an earlier run, say), whatever services and updates do.
    void setLastLocation(std::optional<Location> location);
    // New fixes: while updates run they become the last location and reach the delegate. Returns
    // whether updates were running.
    bool simulateLocations(std::vector<Location> locations);
    // A failure: reaches the delegate while updates run. Returns whether they were running.
    bool simulateFailure(Foundation::Error error);

    // What the app asked for.
    std::size_t authorizationRequests() const;
    bool isUpdatingLocation() const;
    std::size_t updateStarts() const;
    std::size_t updateStops() const;

    // The queue the delegate is called on; waiting for it (sync) waits for every queued event.
    const std::shared_ptr<Dispatch::Queue>& callbackQueue() const noexcept { return m_callbackQueue; }
    void waitForCallbacks() const;

private:
    SimulatedLocationManager(AuthorizationStatus status, bool servicesEnabled);
    template<class Event> void post(Event event);

    mutable std::mutex m_mutex;
    AuthorizationStatus m_status;
    bool m_servicesEnabled;
    double m_desiredAccuracy = 100.0;
    std::optional<Location> m_location;
    std::weak_ptr<LocationManagerDelegate> m_delegate;
    bool m_updating = false;
    std::size_t m_authorizationRequests = 0;
    std::size_t m_updateStarts = 0;
    std::size_t m_updateStops = 0;
    const std::shared_ptr<Dispatch::Queue> m_callbackQueue;
};

} // namespace CoreLocation
