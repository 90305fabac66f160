/*
 * Shares one location manager among many delegates. Adding a fix delegate checks services and
 * authorization, stores the delegate, then either asks for authorization or starts updates; in the
 * first case the start follows from the authorization callback. Fixes and failures arrive from the
 * manager, go to the single-update delegates, which are removed first, and then to the continuous
 * ones, after which updates stop if both tables are empty. The tables and the updating flag are
 * the shared state behind every start and stop.
 */
#include "QVFrameworkCoreLogic/Location/LocationController.h"

#include "Platform/CoreLocation/LocationError.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

#include <utility>

namespace QVFrameworkCoreLogic {

using CoreLocation::AuthorizationStatus;

namespace {

// The registered name differs from the C++ class name, so the string must stay when the class is
// renamed.
const Foundation::RuntimeClassRegistration s_runtimeClass(
    "QVLocationController", [] { return LocationController::create(); });

bool isAuthorized(AuthorizationStatus status)
{
    return status == AuthorizationStatus::authorizedAlways
        || status == AuthorizationStatus::authorizedWhenInUse;
}

} // namespace

std::shared_ptr<LocationController> LocationController::create()
{
    return create(CoreLocation::LocationManager::create());
}

std::shared_ptr<LocationController> LocationController::create(
    std::shared_ptr<LocationManaging> locationManager)
{
    // The constructor cannot hand itself to the manager, because no shared pointer owns the object
    // yet. Both settings are therefore made here, once the controller is owned.
    std::shared_ptr<LocationController> controller(new LocationController(std::move(locationManager)));
    controller->m_locationManager->setDesiredAccuracy(CoreLocation::LocationAccuracyBest);
    controller->m_locationManager->setDelegate(
        std::static_pointer_cast<CoreLocation::LocationManagerDelegate>(controller));
    return controller;
}

LocationController::LocationController(std::shared_ptr<LocationManaging> locationManager)
    : m_locationManager(std::move(locationManager))
{ }

bool LocationController::needsAuthorising() const
{
    return m_locationManager->authorizationStatus() == AuthorizationStatus::notDetermined;
}

bool LocationController::locationServicesAuthorized() const
{
    return isAuthorized(m_locationManager->authorizationStatus());
}

bool LocationController::locationServicesEnabled() const
{
    return m_locationManager->locationServicesEnabled();
}

double LocationController::desiredAccurarcy() const
{
    return m_locationManager->desiredAccuracy();
}

void LocationController::setDesiredAccurarcy(double accuracy)
{
    m_locationManager->setDesiredAccuracy(accuracy);
}

std::optional<CoreLocation::Location> LocationController::currentLocation() const
{
    return m_locationManager->location();
}

LocationControllerResult LocationController::addSingleLocationUpdateDelegate(
    const std::shared_ptr<LocationControllerDelegate>& delegate)
{
    return addFixDelegate(delegate, true);
}

LocationControllerResult LocationController::addContinuousLocationUpdatesDelegate(
    const std::shared_ptr<LocationControllerDelegate>& delegate)
{
    return addFixDelegate(delegate, false);
}

// A delegate that gets servicesDisabled or notAuthorized back has not been stored and will hear
// nothing; it must be added again later. With the other two results it is registered.
LocationControllerResult LocationController::addFixDelegate(
    const std::shared_ptr<LocationControllerDelegate>& delegate, bool single)
{
    if (!locationServicesEnabled())
        return LocationControllerResult::servicesDisabled;
    AuthorizationStatus status = m_locationManager->authorizationStatus();
    if (status != AuthorizationStatus::notDetermined && !isAuthorized(status))
        return LocationControllerResult::notAuthorized;
    // The delegate is stored before authorization is requested or updates start. The start does
    // nothing while both tables are empty, and an authorization answer that came quickly could
    // otherwise find nobody waiting.
    if (single) {
        std::lock_guard guard(m_singleUpdatesLock);
        m_singleUpdates.add(delegate);
    } else {
        m_continiousUpdates.add(delegate);
    }
    if (status == AuthorizationStatus::notDetermined) {
        m_locationManager->requestWhenInUseAuthorization();
        return LocationControllerResult::authorizationRequested;
    }
    startUpdatingLocationIfNeeded();
    return LocationControllerResult::updating;
}

void LocationController::removeSingleLocationUpdateDelegate(
    const std::shared_ptr<LocationControllerDelegate>& delegate)
{
    {
        // The inner block releases this lock before stopUpdatingLocationIfIdle takes the other
        // one.
        std::lock_guard guard(m_singleUpdatesLock);
        m_singleUpdates.remove(delegate);
    }
    stopUpdatingLocationIfIdle();
}

void LocationController::removeContinuousLocationUpdatesDelegate(
    const std::shared_ptr<LocationControllerDelegate>& delegate)
{
    m_continiousUpdates.remove(delegate);
    stopUpdatingLocationIfIdle();
}

void LocationController::addAuthorizationDelegate(
    const std::shared_ptr<LocationControllerAuthorizationDelegate>& delegate)
{
    m_authorizationDelegates.add(delegate);
}

void LocationController::removeAuthorizationDelegate(
    const std::shared_ptr<LocationControllerAuthorizationDelegate>& delegate)
{
    m_authorizationDelegates.remove(delegate);
}

// Copying and clearing happen under one lock; a delegate added between the two would otherwise be
// erased without ever being called. The returned shared pointers also keep the delegates alive
// while they are being called.
std::vector<std::shared_ptr<LocationControllerDelegate>> LocationController::takeSingleUpdates()
{
    std::lock_guard guard(m_singleUpdatesLock);
    auto delegates = m_singleUpdates.allObjects();
    m_singleUpdates.removeAll();
    return delegates;
}

bool LocationController::hasFixDelegates() const
{
    return m_continiousUpdates.count() > 0 || m_singleUpdates.count() > 0;
}

void LocationController::startUpdatingLocationIfNeeded()
{
    // The lock covers the check, the manager call and the flag, so two threads cannot both start
    // updates. The first delegate finds the flag false and starts them; a second finds it true and
    // returns.
    std::lock_guard guard(m_updatesLock);
    if (isUpdatingLocation() || !hasFixDelegates())
        return;
    m_locationManager->startUpdatingLocation();
    m_isUpdatingLocation.store(true, std::memory_order_release);
}

void LocationController::stopUpdatingLocationIfIdle()
{
    std::lock_guard guard(m_updatesLock);
    // A remaining delegate of either kind keeps updates running: when the last single one leaves
    // while a continuous one stays, nothing stops.
    if (!isUpdatingLocation() || hasFixDelegates())
        return;
    m_locationManager->stopUpdatingLocation();
    // Pairs with the acquire load in isUpdatingLocation(), which callers may use without the lock.
    m_isUpdatingLocation.store(false, std::memory_order_release);
}

void LocationController::locationManagerDidChangeAuthorization(CoreLocation::LocationManager& manager)
{
    AuthorizationStatus status = manager.authorizationStatus();
    // Nothing has been decided yet, so delegates stored while the request is open keep waiting.
    if (status == AuthorizationStatus::notDetermined)
        return;
    // Authorization delegates hear of the decision before any fix delegate is told of a failure.
    for (const auto& delegate : m_authorizationDelegates)
        delegate->locationControllerDidChangeAuthorizationWithStatus(*this, status);
    // The status is read afresh, so a change made while the delegates were being called counts.
    // Any refusal, restricted included, is reported as denied. Continuous delegates stay
    // registered through it, and a later grant starts updates for them again.
    if (isAuthorized(m_locationManager->authorizationStatus()))
        startUpdatingLocationIfNeeded();
    else
        reportFailure(CoreLocation::LocationError::error(CoreLocation::LocationError::denied));
}

void LocationController::locationManagerDidUpdateLocations(
    CoreLocation::LocationManager&, const std::vector<CoreLocation::Location>& locations)
{
    // The table is already empty when the first delegate is called, so one that registers again
    // here waits for the next fix. A delegate in both tables gets this fix twice.
    for (const auto& delegate : takeSingleUpdates())
        delegate->locationControllerReceivedLocations(*this, locations);
    for (const auto& delegate : m_continiousUpdates)
        delegate->locationControllerReceivedLocations(*this, locations);
    // Checked after the calls, so a single delegate that has just registered again keeps updates
    // running instead of causing a stop and a restart.
    stopUpdatingLocationIfIdle();
}

// Errors other than locationUnknown leave the tables and the updating flag untouched.
void LocationController::locationManagerDidFailWithError(
    CoreLocation::LocationManager&, const Foundation::Error& error)
{
    // A denial reaches the delegates through the authorization change; only a missing fix is told here.
    if (CoreLocation::LocationError::is(error, CoreLocation::LocationError::locationUnknown))
        reportFailure(error);
}

// Uses up the single registrations just as a fix does, while continuous delegates stay. With one
// of each, both are told and updates go on for the continuous one.
void LocationController::reportFailure(const Foundation::Error& error)
{
    for (const auto& delegate : takeSingleUpdates())
        delegate->locationControllerDidFailWithError(*this, error);
    for (const auto& delegate : m_continiousUpdates)
        delegate->locationControllerDidFailWithError(*this, error);
    stopUpdatingLocationIfIdle();
}

} // namespace QVFrameworkCoreLogic
