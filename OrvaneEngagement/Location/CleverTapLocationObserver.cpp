/*
 * Feeds device coordinates into a subject that subscribers read through a type-erased publisher. A
 * fix is requested only once the checks of services and authorization pass, and it comes back
 * later through the delegate callback, which sends it on. Registering for authorization changes
 * lets a permission granted after start lead to a request as well. Errors are only logged, so they
 * never reach subscribers.
 */
#include "OrvaneEngagement/Location/CleverTapLocationObserver.h"

#include "OrvaneEngagement/Logging/OrvaneLoggersOE.h"

#include <string>

namespace OrvaneEngagement {

std::shared_ptr<CleverTapLocationObserver> CleverTapLocationObserver::create(
    std::shared_ptr<QVFrameworkCoreLogic::LocationControlling> locationController,
    std::shared_ptr<LocationSubject> locationSubject)
{
    // The constructor is private, so make_shared cannot reach it. Shared ownership is needed
    // because shared_from_this throws on an object that no shared_ptr owns.
    return std::shared_ptr<CleverTapLocationObserver>(
        new CleverTapLocationObserver(std::move(locationController), std::move(locationSubject)));
}

bool CleverTapLocationObserver::isAuthorisedToProcessLocationData() const
{
    if (!m_locationController->locationServicesEnabled()) {
        OrvaneLoggers::OE()->debug(OrvaneOrvaneEngagementLogCategory::cleverTap, notEnabledMessage);
        return false;
    }
    if (!m_locationController->locationServicesAuthorized()) {
        OrvaneLoggers::OE()->debug(OrvaneOrvaneEngagementLogCategory::cleverTap, notAuthorizedMessage);
        return false;
    }
    return true;
}

void CleverTapLocationObserver::startObserving()
{
    if (isAuthorisedToProcessLocationData())
        requestOneUpdate();
    else if (auto location = m_locationController->currentLocation())
        m_locationSubject->send(location->coordinate);
    // Registered whichever branch ran, since authorization may still be granted later.
    m_locationController->addAuthorizationDelegate(shared_from_this());
}

CleverTapLocationObservable::CoordinatePublisher CleverTapLocationObserver::coordinatePublisher() const
{
    return Combine::eraseToAnyPublisher(m_locationSubject);
}

void CleverTapLocationObserver::locationControllerReceivedLocations(
    QVFrameworkCoreLogic::LocationController&, const std::vector<CoreLocation::Location>& locations)
{
    // An empty batch sends nothing; of several locations only the first goes out, so {A, B} yields
    // A's coordinate.
    if (!locations.empty())
        m_locationSubject->send(locations.front().coordinate);
}

void CleverTapLocationObserver::locationControllerDidFailWithError(
    QVFrameworkCoreLogic::LocationController&, const Foundation::Error& error)
{
    std::string message(errorMessagePrefix);
    message += error.localizedDescription();
    OrvaneLoggers::OE()->info(OrvaneOrvaneEngagementLogCategory::cleverTap, message);
}

void CleverTapLocationObserver::locationControllerDidChangeAuthorizationWithStatus(
    QVFrameworkCoreLogic::LocationController&, CoreLocation::AuthorizationStatus)
{
    if (isAuthorisedToProcessLocationData())
        requestOneUpdate();
}

void CleverTapLocationObserver::requestOneUpdate()
{
    // The controller's answer tells nothing the checks above did not.
    (void)m_locationController->addSingleLocationUpdateDelegate(shared_from_this());
}

} // namespace OrvaneEngagement
