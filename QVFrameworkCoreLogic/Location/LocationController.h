#pragma once

#include "Platform/CoreLocation/LocationManagerDelegate.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "QVFrameworkCoreLogic/Dispatch/WeakHashTable.h"
#include "QVFrameworkCoreLogic/Location/LocationControllerAuthorizationDelegate.h"
#include "QVFrameworkCoreLogic/Location/LocationControllerDelegate.h"
#include "QVFrameworkCoreLogic/Location/LocationControllerResult.h"
#include "QVFrameworkCoreLogic/Location/LocationControlling.h"
#include "QVFrameworkCoreLogic/Location/LocationManaging.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace QVFrameworkCoreLogic {

// Lets several parts of an app ask for the device location at once. Delegates (held weakly) register
// for the next fix only, for every fix, or for authorization changes. The controller asks for
// when-in-use authorization while nobody has decided, runs location updates exactly while a fix
// delegate waits, fans every fix and failure out to the waiting delegates and stops the updates when
// nobody waits any more. A single-update delegate gets one message per registration (the next fix,
// or a failure); it is taken off its table before it is called, so it may register again inside
// the message.
//
// Delegates are called on the location manager's callback thread, outside every lock, so they may
// add or remove delegates. Registration may happen on any thread.
class LocationController final : public CoreLocation::LocationManagerDelegate,
                                 public LocationControlling,
                                 public Foundation::Object,
                                 public std::enable_shared_from_this<LocationController> {
public:
    // Over the system's location manager.
    static std::shared_ptr<LocationController> create();
    // Over a given manager: asks it for the best accuracy and becomes its delegate.
    static std::shared_ptr<LocationController> create(std::shared_ptr<LocationManaging> locationManager);

    LocationController(const LocationController&) = delete;
    LocationController& operator=(const LocationController&) = delete;

    // Nobody has decided on authorization yet.
    bool needsAuthorising() const;
    // Authorized always or when in use.
    bool locationServicesAuthorized() const override;
    bool locationServicesEnabled() const override;
    double desiredAccurarcy() const;
    void setDesiredAccurarcy(double accuracy);
    std::optional<CoreLocation::Location> currentLocation() const override;
    // Whether the controller started updates and has not stopped them.
    bool isUpdatingLocation() const noexcept { return m_isUpdatingLocation.load(std::memory_order_acquire); }

    LocationControllerResult addSingleLocationUpdateDelegate(
        const std::shared_ptr<LocationControllerDelegate>& delegate) override;
    LocationControllerResult addContinuousLocationUpdatesDelegate(
        const std::shared_ptr<LocationControllerDelegate>& delegate);
    void removeSingleLocationUpdateDelegate(const std::shared_ptr<LocationControllerDelegate>& delegate);
    void removeContinuousLocationUpdatesDelegate(const std::shared_ptr<LocationControllerDelegate>& delegate);
    // Neither starts nor stops updates.
    void addAuthorizationDelegate(
        const std::shared_ptr<LocationControllerAuthorizationDelegate>& delegate) override;
    void removeAuthorizationDelegate(
        const std::shared_ptr<LocationControllerAuthorizationDelegate>& delegate);

    const WeakHashTable<LocationControllerDelegate>& singleUpdates() const noexcept
    {
        return m_singleUpdates;
    }
    const WeakHashTable<LocationControllerDelegate>& continiousUpdates() const noexcept
    {
        return m_continiousUpdates;
    }
    const WeakHashTable<LocationControllerAuthorizationDelegate>& authorizationDelegates() const noexcept
    {
        return m_authorizationDelegates;
    }
    const std::shared_ptr<LocationManaging>& locationManager() const noexcept { return m_locationManager; }

    // The location manager's events.
    void locationManagerDidChangeAuthorization(CoreLocation::LocationManager& manager) override;
    void locationManagerDidUpdateLocations(CoreLocation::LocationManager& manager,
        const std::vector<CoreLocation::Location>& locations) override;
    void locationManagerDidFailWithError(
        CoreLocation::LocationManager& manager, const Foundation::Error& error) override;

private:
    explicit LocationController(std::shared_ptr<LocationManaging> locationManager);

    LocationControllerResult addFixDelegate(
        const std::shared_ptr<LocationControllerDelegate>& delegate, bool single);
    // The single-update delegates, taken off their table in one step.
    std::vector<std::shared_ptr<LocationControllerDelegate>> takeSingleUpdates();
    void startUpdatingLocationIfNeeded();
    void stopUpdatingLocationIfIdle();
    void reportFailure(const Foundation::Error& error);
    bool hasFixDelegates() const;

    WeakHashTable<LocationControllerDelegate> m_singleUpdates;
    WeakHashTable<LocationControllerDelegate> m_continiousUpdates;
    WeakHashTable<LocationControllerAuthorizationDelegate> m_authorizationDelegates;
    const std::shared_ptr<LocationManaging> m_locationManager;
    std::atomic<bool> m_isUpdatingLocation { false };

    // Makes adding a single-update delegate and taking them all exclusive of each other.
    std::mutex m_singleUpdatesLock;
    // Makes each start-or-stop decision one step with the call it leads to.
    std::mutex m_updatesLock;
};

} // namespace QVFrameworkCoreLogic
