#pragma once

#include "OrvaneEngagement/Location/CleverTapLocationObservable.h"
#include "Platform/Combine/PassthroughSubject.h"
#include "QVFrameworkCoreLogic/Location/LocationControlling.h"

#include <memory>
#include <string_view>

namespace OrvaneEngagement {

// Publishes the device's coordinates for the engagement SDK: one fix asked for at start and after
// every authorization change that leaves location use allowed, the last known location at start
// otherwise. Never asks the user for permission and never asks for continuous updates.
//
// The callbacks run on the location controller's callback thread and the subject delivers there; it
// keeps no value, so a subscriber sees only what is sent after it subscribed.
class CleverTapLocationObserver final : public CleverTapLocationObservable,
                                        public QVFrameworkCoreLogic::LocationControllerDelegate,
                                        public QVFrameworkCoreLogic::LocationControllerAuthorizationDelegate,
                                        public std::enable_shared_from_this<CleverTapLocationObserver> {
public:
    using LocationSubject = Combine::PassthroughSubject<CoreLocation::LocationCoordinate2D, Combine::Never>;

    static constexpr std::string_view notEnabledMessage
        = "Not tracking location because location services are not enabled.";
    static constexpr std::string_view notAuthorizedMessage
        = "Not tracking location because location services are not authorized.";
    static constexpr std::string_view errorMessagePrefix
        = "Error occurred observing location data in attempt to send to CleverTap: ";

    static std::shared_ptr<CleverTapLocationObserver> create(
        std::shared_ptr<QVFrameworkCoreLogic::LocationControlling> locationController,
        std::shared_ptr<LocationSubject> locationSubject);

    const std::shared_ptr<QVFrameworkCoreLogic::LocationControlling>& locationController() const noexcept
    {
        return m_locationController;
    }
    const std::shared_ptr<LocationSubject>& locationSubject() const noexcept { return m_locationSubject; }

    // Services on and use allowed; logs (debug, category cleverTap) why not otherwise.
    bool isAuthorisedToProcessLocationData() const;

    void startObserving() override;
    CoordinatePublisher coordinatePublisher() const override;

    void locationControllerReceivedLocations(QVFrameworkCoreLogic::LocationController& controller,
        const std::vector<CoreLocation::Location>& locations) override;
    void locationControllerDidFailWithError(
        QVFrameworkCoreLogic::LocationController& controller, const Foundation::Error& error) override;
    void locationControllerDidChangeAuthorizationWithStatus(
        QVFrameworkCoreLogic::LocationController& controller,
        CoreLocation::AuthorizationStatus status) override;

private:
    CleverTapLocationObserver(std::shared_ptr<QVFrameworkCoreLogic::LocationControlling> locationController,
        std::shared_ptr<LocationSubject> locationSubject)
        : m_locationController(std::move(locationController))
        , m_locationSubject(std::move(locationSubject))
    { }

    void requestOneUpdate();

    const std::shared_ptr<QVFrameworkCoreLogic::LocationControlling> m_locationController;
    const std::shared_ptr<LocationSubject> m_locationSubject;
};

} // namespace OrvaneEngagement
