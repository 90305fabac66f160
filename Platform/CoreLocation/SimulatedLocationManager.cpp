/*
 * Simulates a location manager whose state sits behind one mutex and whose outside changes become
 * delegate callbacks. A new status, a batch of fixes or a failure is checked under the lock, with
 * status and last fix stored there, and then goes to post(), which queues it. On the callback
 * queue the delegate is looked up and called with the mutex released, so it can call back into the
 * manager. Fixes and failures are refused unless updates are running; status changes are not.
 */
#include "Platform/CoreLocation/SimulatedLocationManager.h"

#include "Platform/Dispatch/Queue.h"

#include <utility>

namespace CoreLocation {

std::shared_ptr<LocationManager> LocationManager::create()
{
    return SimulatedLocationManager::create();
}

std::shared_ptr<SimulatedLocationManager> SimulatedLocationManager::create(
    AuthorizationStatus status, bool servicesEnabled)
{
    // The constructor is private, so std::make_shared could not reach it. A shared_ptr must own
    // the object because post() relies on weak_from_this().
    return std::shared_ptr<SimulatedLocationManager>(new SimulatedLocationManager(status, servicesEnabled));
}

SimulatedLocationManager::SimulatedLocationManager(AuthorizationStatus status, bool servicesEnabled)
    : m_status(status)
    , m_servicesEnabled(servicesEnabled)
    , m_callbackQueue(Dispatch::Queue::create("CoreLocation.callbacks"))
{ }

AuthorizationStatus SimulatedLocationManager::authorizationStatus() const
{
    std::lock_guard guard(m_mutex);
    return m_status;
}

double SimulatedLocationManager::desiredAccuracy() const
{
    std::lock_guard guard(m_mutex);
    return m_desiredAccuracy;
}

void SimulatedLocationManager::setDesiredAccuracy(double accuracy)
{
    std::lock_guard guard(m_mutex);
    m_desiredAccuracy = accuracy;
}

std::optional<Location> SimulatedLocationManager::location() const
{
    std::lock_guard guard(m_mutex);
    if (m_status != AuthorizationStatus::authorizedAlways
        && m_status != AuthorizationStatus::authorizedWhenInUse)
        return std::nullopt;
    return m_location;
}

void SimulatedLocationManager::setLastLocation(std::optional<Location> location)
{
    std::lock_guard guard(m_mutex);
    m_location = std::move(location);
}

bool SimulatedLocationManager::locationServicesEnabled() const
{
    std::lock_guard guard(m_mutex);
    return m_servicesEnabled;
}

std::shared_ptr<LocationManagerDelegate> SimulatedLocationManager::delegate() const
{
    std::lock_guard guard(m_mutex);
    return m_delegate.lock();
}

void SimulatedLocationManager::setDelegate(std::weak_ptr<LocationManagerDelegate> delegate)
{
    std::lock_guard guard(m_mutex);
    m_delegate = std::move(delegate);
}

void SimulatedLocationManager::requestWhenInUseAuthorization()
{
    std::lock_guard guard(m_mutex);
    // Only the request is counted; the status stays unchanged until setAuthorizationStatus()
    // supplies the user's answer.
    ++m_authorizationRequests;
}

void SimulatedLocationManager::startUpdatingLocation()
{
    std::lock_guard guard(m_mutex);
    m_updating = true;
    // Counts every call, even while updates run: two starts and then one stop leave m_updateStarts
    // at 2 and m_updating false.
    ++m_updateStarts;
}

void SimulatedLocationManager::stopUpdatingLocation()
{
    std::lock_guard guard(m_mutex);
    m_updating = false;
    ++m_updateStops;
}

void SimulatedLocationManager::setLocationServicesEnabled(bool enabled)
{
    std::lock_guard guard(m_mutex);
    m_servicesEnabled = enabled;
}

void SimulatedLocationManager::setAuthorizationStatus(AuthorizationStatus status)
{
    {
        std::lock_guard guard(m_mutex);
        if (m_status == status)
            return;
        m_status = status;
    }
    // The event carries no status. The delegate reads it from the manager, so after two quick
    // changes both callbacks may see the second one.
    post([](LocationManagerDelegate& delegate, LocationManager& manager) {
        delegate.locationManagerDidChangeAuthorization(manager);
    });
}

bool SimulatedLocationManager::simulateLocations(std::vector<Location> locations)
{
    {
        std::lock_guard guard(m_mutex);
        if (!m_updating)
            return false;
        // With fixes A and B, oldest first, B becomes the last location, stored before the
        // callback is queued. An empty batch keeps the previous fix but is still posted and
        // returns true.
        if (!locations.empty())
            m_location = locations.back();
    }
    post([locations = std::move(locations)](LocationManagerDelegate& delegate, LocationManager& manager) {
        delegate.locationManagerDidUpdateLocations(manager, locations);
    });
    return true;
}

bool SimulatedLocationManager::simulateFailure(Foundation::Error error)
{
    {
        std::lock_guard guard(m_mutex);
        // Updates are checked when the failure is handed in, not at delivery, so a later stop does
        // not withdraw an event already queued.
        if (!m_updating)
            return false;
    }
    post([error = std::move(error)](LocationManagerDelegate& delegate, LocationManager& manager) {
        delegate.locationManagerDidFailWithError(manager, error);
    });
    return true;
}

std::size_t SimulatedLocationManager::authorizationRequests() const
{
    std::lock_guard guard(m_mutex);
    return m_authorizationRequests;
}

bool SimulatedLocationManager::isUpdatingLocation() const
{
    std::lock_guard guard(m_mutex);
    return m_updating;
}

std::size_t SimulatedLocationManager::updateStarts() const
{
    std::lock_guard guard(m_mutex);
    return m_updateStarts;
}

std::size_t SimulatedLocationManager::updateStops() const
{
    std::lock_guard guard(m_mutex);
    return m_updateStops;
}

void SimulatedLocationManager::waitForCallbacks() const
{
    m_callbackQueue->sync([] {});
}

// The delegate is looked up when the event is delivered: one released or replaced meanwhile is
// not called.
template<class Event> void SimulatedLocationManager::post(Event event)
{
    // Holding the manager weakly keeps queued events from extending its life; those still waiting
    // when it is destroyed do nothing.
    std::weak_ptr<SimulatedLocationManager> weakSelf = weak_from_this();
    m_callbackQueue->async([weakSelf, event = std::move(event)] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        if (auto delegate = self->delegate())
            event(*delegate, *self);
    });
}

} // namespace CoreLocation
