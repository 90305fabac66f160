/*
 * Drives a location observer through a LocationController that sits on a simulated location
 * manager, and checks which coordinates the observer's publisher sends. The fixture builds that
 * chain afresh through make(); fixes and authorization changes mostly go in at the manager, and a
 * Received at the other end collects what comes out. The manager answers on a callback thread, so
 * the helpers wait for its callbacks before a test looks at results. A subscription has to exist
 * before the event it should see, because nothing published earlier is replayed.
 */
#include "OrvaneEngagement/Location/CleverTapLocationObserver.h"
#include "Platform/Combine/Sink.h"
#include "Platform/CoreLocation/SimulatedLocationManager.h"
#include "QVFrameworkCoreLogic/Location/LocationController.h"

#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

using namespace OrvaneEngagement;
using CoreLocation::AuthorizationStatus;
using CoreLocation::Location;
using CoreLocation::LocationCoordinate2D;
using CoreLocation::SimulatedLocationManager;
using QVFrameworkCoreLogic::LocationController;

namespace {

// The longitude is the same for every fix, so the tests tell fixes apart by latitude alone.
Location at(double latitude)
{
    Location location;
    location.coordinate = { latitude, 8.5 };
    return location;
}

// What one subscriber of the observer's publisher received, from whichever thread.
class Received {
public:
    // The callback captures this, so a receiver has to stay at one address while it is subscribed.
    // The mutex member rules out copying and moving it, which is why a vector of receivers has to
    // hold pointers.
    explicit Received(const CleverTapLocationObservable& observer)
        : m_cancellable(
            Combine::sink(observer.coordinatePublisher(), [this](const LocationCoordinate2D& coordinate) {
                std::lock_guard lock(m_mutex);
                m_values.push_back(coordinate);
            }))
    { }
    std::vector<LocationCoordinate2D> values() const
    {
        // The copy is made under the lock, so a test can go through the result while further fixes
        // still arrive.
        std::lock_guard lock(m_mutex);
        return m_values;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<LocationCoordinate2D> m_values;
    // Declared last so that it is built after the mutex and the vector, which the callback may
    // need as soon as the subscription exists, and destroyed before them.
    Combine::AnyCancellable m_cancellable;
};

class CleverTapLocationObserverTest : public testing::Test {
protected:
    void make(AuthorizationStatus status, bool servicesEnabled, std::optional<Location> last = std::nullopt)
    {
        manager = SimulatedLocationManager::create(status, servicesEnabled);
        manager->setLastLocation(last);
        controller = LocationController::create(manager);
        observer = CleverTapLocationObserver::create(
            controller, CleverTapLocationObserver::LocationSubject::create());
    }
    void fix(std::vector<Location> locations)
    {
        EXPECT_TRUE(manager->simulateLocations(std::move(locations)));
        // Without this wait a test would read the results while the callback thread may still be
        // delivering them.
        manager->waitForCallbacks();
    }
    void authorize(AuthorizationStatus status)
    {
        manager->setAuthorizationStatus(status);
        manager->waitForCallbacks();
    }
    // The controller lists the observer among its single updates while a fix is outstanding; the
    // entry is gone once a delivery has come in.
    bool waitsForAFix() const { return controller->singleUpdates().contains(observer.get()); }

    std::shared_ptr<SimulatedLocationManager> manager;
    std::shared_ptr<LocationController> controller;
    std::shared_ptr<CleverTapLocationObserver> observer;
};

} // namespace

TEST_F(CleverTapLocationObserverTest,
    AtStartAsksForOneFixWhenAllowedAndOtherwisePublishesOnlyAnAuthorizedLastFix)
{
    struct Case {
        const char* name;
        AuthorizationStatus status;
        bool servicesEnabled;
        bool waitsForAFix;
        bool publishesLastFix;
    };
    // The last fix stays hidden unless location use is authorized, so the fallback publishes it only
    // when services are off but use is allowed.
    const Case cases[] = {
        { "allowed", AuthorizationStatus::authorizedWhenInUse, true, true, false },
        { "allowed always", AuthorizationStatus::authorizedAlways, true, true, false },
        { "services off, use allowed", AuthorizationStatus::authorizedWhenInUse, false, false, true },
        { "denied", AuthorizationStatus::denied, true, false, false },
        { "restricted", AuthorizationStatus::restricted, true, false, false },
        { "not determined", AuthorizationStatus::notDetermined, true, false, false },
        { "services off, denied", AuthorizationStatus::denied, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.status, c.servicesEnabled, at(47));
        // Subscribed before startObserving() because the last fix goes out during that call: the
        // values are compared below with no wait in between.
        Received received(*observer);
        observer->startObserving();
        EXPECT_EQ(waitsForAFix(), c.waitsForAFix);
        EXPECT_EQ(manager->authorizationRequests(), 0u); // never asks the user itself
        // This holds in the refused cases too. The observer has to be registered even when it may
        // not ask for a fix, or a later change of authorization would not reach it.
        EXPECT_TRUE(controller->authorizationDelegates().contains(observer.get()));
        EXPECT_EQ(received.values(),
            c.publishesLastFix ? std::vector<LocationCoordinate2D> { at(47).coordinate }
                               : std::vector<LocationCoordinate2D> {});
    }
}

TEST_F(CleverTapLocationObserverTest, ADeliveryPublishesItsFirstLocationAndAnEmptyOneNothing)
{
    make(AuthorizationStatus::authorizedWhenInUse, true);
    Received received(*observer);
    observer->startObserving();
    fix({ at(1), at(2), at(3) });
    EXPECT_EQ(received.values(), std::vector<LocationCoordinate2D> { at(1).coordinate });
    EXPECT_FALSE(waitsForAFix()); // one fix per request

    // An empty delivery, straight from the controller.
    observer->locationControllerReceivedLocations(*controller, {});
    // The count of 1 is the coordinate from the earlier delivery, so the empty one added nothing.
    EXPECT_EQ(received.values().size(), 1u);
}

TEST_F(CleverTapLocationObserverTest, AnAuthorizationChangeAsksForOneFixOnlyWhenItAllowsLocationUse)
{
    make(AuthorizationStatus::notDetermined, true);
    observer->startObserving();
    EXPECT_FALSE(waitsForAFix());
    authorize(AuthorizationStatus::denied);
    EXPECT_FALSE(waitsForAFix());
    authorize(AuthorizationStatus::authorizedWhenInUse);
    EXPECT_TRUE(waitsForAFix());
    // The request went through to the manager and is not just an entry in the controller's list.
    EXPECT_TRUE(manager->isUpdatingLocation());
}

TEST_F(CleverTapLocationObserverTest, ASubscriberThatJoinsLateMissesWhatWasPublishedBefore)
{
    make(AuthorizationStatus::authorizedWhenInUse, true);
    Received early(*observer);
    observer->startObserving();
    fix({ at(1) });
    Received late(*observer);
    // The first fix used up the only request. Calling the delegate method directly makes the
    // observer ask again while the manager's status stays as it was.
    observer->locationControllerDidChangeAuthorizationWithStatus(
        *controller, AuthorizationStatus::authorizedWhenInUse);
    fix({ at(2) });
    // The extra parentheses keep the comma between the two coordinates from splitting the macro's
    // arguments, as braces do not protect it.
    EXPECT_EQ(early.values(), (std::vector<LocationCoordinate2D> { at(1).coordinate, at(2).coordinate }));
    EXPECT_EQ(late.values(), std::vector<LocationCoordinate2D> { at(2).coordinate });

    // A failure is only logged.
    observer->locationControllerDidFailWithError(*controller, Foundation::Error("kCLErrorDomain", 0));
    EXPECT_EQ(early.values().size(), 2u);
}

TEST_F(CleverTapLocationObserverTest,
    FixesSentOnTheCallbackThreadWhileAnotherThreadSubscribesReachEverySubscriberInOrder)
{
    make(AuthorizationStatus::authorizedWhenInUse, true);
    observer->startObserving();
    std::vector<std::unique_ptr<Received>> subscribers(10);
    std::thread subscribing([&] {
        for (auto& subscriber : subscribers)
            subscriber = std::make_unique<Received>(*observer);
    });
    // Each fix asks again for the next one, from the callback thread.
    for (int i = 0; i < 50; ++i) {
        observer->locationControllerDidChangeAuthorizationWithStatus(
            *controller, AuthorizationStatus::authorizedWhenInUse);
        // There is no wait here, so deliveries can overlap with the subscribing thread. The checks
        // below accept gaps and do not need all 50 fixes to arrive.
        manager->simulateLocations({ at(i) });
    }
    // The join comes first: only then are all ten pointers set and visible to this thread. The
    // wait after it lets the remaining deliveries finish before the values are read.
    subscribing.join();
    manager->waitForCallbacks();
    for (const auto& subscriber : subscribers) {
        auto values = subscriber->values();
        // Strictly rising latitudes rule out both swapped and repeated fixes: 3, 4, 7 passes,
        // while 4, 4 fails. A subscriber that joined too late and holds no value or just one
        // passes without a comparison.
        for (std::size_t i = 1; i < values.size(); ++i)
            EXPECT_LT(values[i - 1].latitude, values[i].latitude);
    }
}
