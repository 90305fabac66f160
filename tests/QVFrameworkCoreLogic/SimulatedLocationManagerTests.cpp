/*
 * Checks which fix a simulated location manager hands out as its authorization and service
 * switches change. A fix is put in either directly with setLastLocation or through
 * simulateLocations after updating has started, and location() is then read back. The first test
 * walks a table of states and compares the controller's answer with the manager's; the second
 * keeps one manager through a sequence of changes, so its steps depend on their order.
 */
#include "Platform/CoreLocation/SimulatedLocationManager.h"
#include "QVFrameworkCoreLogic/Location/LocationController.h"

#include <gtest/gtest.h>

using CoreLocation::AuthorizationStatus;
using CoreLocation::Location;
using CoreLocation::SimulatedLocationManager;

namespace {

// The longitude is fixed, so fixes differ by latitude alone, and two calls with the same latitude
// must compare equal for the expectations to hold.
Location at(double latitude)
{
    Location location;
    location.coordinate = { latitude, 8.5 };
    return location;
}

} // namespace

TEST(SimulatedLocationManager, GivesItsLastFixOnlyWhileLocationUseIsAuthorizedEvenWithServicesOff)
{
    struct Case {
        AuthorizationStatus status;
        bool servicesEnabled;
        bool gives;
    };
    const Case cases[] = {
        { AuthorizationStatus::authorizedWhenInUse, true, true },
        { AuthorizationStatus::authorizedAlways, true, true },
        { AuthorizationStatus::authorizedWhenInUse, false, true }, // services off: the kept fix
        { AuthorizationStatus::authorizedAlways, false, true },
        { AuthorizationStatus::notDetermined, true, false },
        { AuthorizationStatus::denied, true, false },
        { AuthorizationStatus::restricted, true, false },
        { AuthorizationStatus::denied, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << "status " << Swift::rawValue(c.status) << " services " << c.servicesEnabled);
        auto manager = SimulatedLocationManager::create(c.status, c.servicesEnabled);
        manager->setLastLocation(at(47));
        EXPECT_EQ(manager->location(), c.gives ? std::optional<Location>(at(47)) : std::nullopt);
        // The controller passes on what the manager gives.
        EXPECT_EQ(QVFrameworkCoreLogic::LocationController::create(manager)->currentLocation(),
            manager->location());
    }
}

TEST(SimulatedLocationManager, KeepsAFixThroughARefusalAndShowsItAgainWhenAllowed)
{
    auto manager = SimulatedLocationManager::create(AuthorizationStatus::authorizedWhenInUse, true);
    manager->startUpdatingLocation();
    EXPECT_TRUE(manager->simulateLocations({ at(1), at(2) }));
    // Of several fixes delivered together the last one counts.
    EXPECT_EQ(manager->location(), at(2));
    manager->setAuthorizationStatus(AuthorizationStatus::denied);
    EXPECT_EQ(manager->location(), std::nullopt);
    // Services stay off from here on, so the fix that returns below depends on the authorization
    // alone.
    manager->setLocationServicesEnabled(false);
    manager->setAuthorizationStatus(AuthorizationStatus::authorizedAlways);
    EXPECT_EQ(manager->location(), at(2));
    manager->setLastLocation(std::nullopt);
    EXPECT_EQ(manager->location(), std::nullopt);
    manager->waitForCallbacks();
}
