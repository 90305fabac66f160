/*
 * Drives a LocationController through a simulated location manager and checks who hears of fixes,
 * errors and authorization changes, and when updates start and stop. A test builds the pair,
 * registers recording delegates, lets the manager simulate an event, waits for the callbacks and
 * then reads the records. The messages arrive on the manager's callback queue, so the recorders
 * guard their data with a mutex. A single registration is used up by its first message while a
 * continuous one stays, and updates are to run as long as either kind is waiting.
 */
#include "Platform/CoreLocation/LocationError.h"
#include "Platform/CoreLocation/SimulatedLocationManager.h"
#include "Platform/Dispatch/Queue.h"
#include "QVFrameworkCoreLogic/Location/LocationController.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using CoreLocation::AuthorizationStatus;
using CoreLocation::Location;
using CoreLocation::LocationError;
using CoreLocation::SimulatedLocationManager;
using QVFrameworkCoreLogic::LocationController;
using QVFrameworkCoreLogic::LocationControllerAuthorizationDelegate;
using QVFrameworkCoreLogic::LocationControllerDelegate;
using QVFrameworkCoreLogic::LocationControllerResult;

namespace {

// Only the latitude varies, so comparing a whole location tells which one of a batch was kept.
Location at(double latitude)
{
    Location location;
    location.coordinate = { latitude, 8.5 };
    location.horizontalAccuracy = 5;
    return location;
}

// Records what it is told, with the thread it was told on.
class RecordingDelegate final : public LocationControllerDelegate {
public:
    // The queue serves just to check, at each message, that the call came in on it.
    explicit RecordingDelegate(std::shared_ptr<Dispatch::Queue> callbackQueue)
        : m_callbackQueue(std::move(callbackQueue))
    { }

    void locationControllerReceivedLocations(
        LocationController& controller, const std::vector<Location>& locations) override
    {
        // Noted with the size of the batch: two locations in one call give "fix 2", not two
        // messages.
        record("fix " + std::to_string(locations.size()));
        // Runs after record has released the mutex, so the hook may call back into the controller
        // or read messages() without locking the same mutex twice.
        if (onMessage)
            onMessage(controller);
    }
    void locationControllerDidFailWithError(
        LocationController& controller, const Foundation::Error& error) override
    {
        // Gives "kCLErrorDomain 1" for an error without user info and adds " info" when there is
        // some, so one string shows domain, code and whether the info came along.
        record(
            error.domain() + " " + std::to_string(error.code()) + (error.userInfo().empty() ? "" : " info"));
        if (onMessage)
            onMessage(controller);
    }

    // Returns a copy, since a reference would be read after the lock is gone.
    std::vector<std::string> messages() const
    {
        std::lock_guard guard(m_mutex);
        return m_messages;
    }
    bool allOnCallbackQueue() const
    {
        std::lock_guard guard(m_mutex);
        return m_allOnCallbackQueue;
    }

    // Not covered by the mutex. Change it before the delegate is registered or after waiting for
    // the callbacks, so that no message is reading it at the same time.
    std::function<void(LocationController&)> onMessage;

private:
    void record(std::string message)
    {
        std::lock_guard guard(m_mutex);
        // Once false it stays false, so a single message on a wrong thread is still visible at the
        // end.
        m_allOnCallbackQueue = m_allOnCallbackQueue && m_callbackQueue->isCurrent();
        m_messages.push_back(std::move(message));
    }

    std::shared_ptr<Dispatch::Queue> m_callbackQueue;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_messages;
    bool m_allOnCallbackQueue = true;
};

// Keeps the statuses in order of arrival, so comparing the whole vector shows a missing call as
// well as a surplus one.
class RecordingAuthorizationDelegate final : public LocationControllerAuthorizationDelegate {
public:
    void locationControllerDidChangeAuthorizationWithStatus(
        LocationController&, AuthorizationStatus status) override
    {
        std::lock_guard guard(m_mutex);
        m_statuses.push_back(status);
    }
    std::vector<AuthorizationStatus> statuses() const
    {
        std::lock_guard guard(m_mutex);
        return m_statuses;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<AuthorizationStatus> m_statuses;
};

class LocationControllerTest : public testing::Test {
protected:
    // Has to run before the other helpers, which dereference the manager. A second call replaces
    // both objects, which gives each case of a table fresh counters and empty delegate tables.
    void makeController(AuthorizationStatus status, bool servicesEnabled = true)
    {
        manager = SimulatedLocationManager::create(status, servicesEnabled);
        controller = LocationController::create(manager);
    }
    // Bound to the queue of the current manager, so it must be made after makeController. The
    // caller has to hold the result, because a registration does not keep the delegate alive.
    std::shared_ptr<RecordingDelegate> delegate()
    {
        return std::make_shared<RecordingDelegate>(manager->callbackQueue());
    }
    // Sends one batch with latitudes counting up from 47: fix(2) holds 47 and 48. It returns after
    // the callbacks have run, so the caller can read the records at once.
    void fix(std::size_t count = 1)
    {
        std::vector<Location> locations;
        for (std::size_t i = 0; i < count; ++i)
            locations.push_back(at(47.0 + static_cast<double>(i)));
        EXPECT_TRUE(manager->simulateLocations(std::move(locations)));
        manager->waitForCallbacks();
    }
    // Waits like fix does, so the controller has already reacted to the new status when this
    // returns.
    void authorize(AuthorizationStatus status)
    {
        manager->setAuthorizationStatus(status);
        manager->waitForCallbacks();
    }

    std::shared_ptr<SimulatedLocationManager> manager;
    std::shared_ptr<LocationController> controller;
};

// What RecordingDelegate writes for these two errors when they carry no user info.
const std::string denied = "kCLErrorDomain 1";
const std::string unknown = "kCLErrorDomain 0";

} // namespace

TEST_F(LocationControllerTest, AsksTheManagerForTheBestAccuracyAndBecomesItsDelegate)
{
    makeController(AuthorizationStatus::authorizedWhenInUse);
    EXPECT_EQ(manager->desiredAccuracy(), CoreLocation::LocationAccuracyBest);
    // Creating the controller is enough to connect it; no test sets the manager's delegate itself.
    EXPECT_EQ(manager->delegate().get(), controller.get());
    // The value has to reach the manager, and both objects must report it afterwards.
    controller->setDesiredAccurarcy(10);
    EXPECT_EQ(manager->desiredAccuracy(), 10);
    EXPECT_EQ(controller->desiredAccurarcy(), 10);
    EXPECT_FALSE(controller->needsAuthorising());
    EXPECT_TRUE(controller->locationServicesAuthorized());
    EXPECT_TRUE(controller->locationServicesEnabled());
    // No fix has arrived yet.
    EXPECT_EQ(controller->currentLocation(), std::nullopt);
}

TEST_F(LocationControllerTest, AddingAnswersFromServicesAndAuthorization)
{
    // The last three fields are the effects to expect besides the result: whether the delegate is
    // in its table, how many permission requests were made, and whether updates run.
    struct Case {
        AuthorizationStatus status;
        bool servicesEnabled;
        LocationControllerResult result;
        bool stored;
        std::size_t requests;
        bool updating;
    };
    // Disabled services are decided before authorization: with notDetermined and services off the
    // answer is servicesDisabled and no request is made. A delegate is stored just for the results
    // authorizationRequested and updating, so one that was turned away has to be added again
    // later.
    const Case cases[] = {
        { AuthorizationStatus::authorizedWhenInUse, false, LocationControllerResult::servicesDisabled, false,
            0, false },
        { AuthorizationStatus::notDetermined, false, LocationControllerResult::servicesDisabled, false, 0,
            false },
        { AuthorizationStatus::denied, true, LocationControllerResult::notAuthorized, false, 0, false },
        { AuthorizationStatus::restricted, true, LocationControllerResult::notAuthorized, false, 0, false },
        { AuthorizationStatus::notDetermined, true, LocationControllerResult::authorizationRequested, true, 1,
            false },
        { AuthorizationStatus::authorizedWhenInUse, true, LocationControllerResult::updating, true, 0, true },
        { AuthorizationStatus::authorizedAlways, true, LocationControllerResult::updating, true, 0, true },
    };
    for (const Case& c : cases) {
        // Both kinds of registration must give the same answers; they differ in the table that
        // holds the delegate.
        for (bool single : { true, false }) {
            SCOPED_TRACE(testing::Message() << "status " << Swift::rawValue(c.status) << " services "
                                            << c.servicesEnabled << (single ? " single" : " continuous"));
            // Built anew on each pass, so the request count starts from zero.
            makeController(c.status, c.servicesEnabled);
            auto d = delegate();
            auto result = single ? controller->addSingleLocationUpdateDelegate(d)
                                 : controller->addContinuousLocationUpdatesDelegate(d);
            EXPECT_EQ(result, c.result);
            const auto& table = single ? controller->singleUpdates() : controller->continiousUpdates();
            EXPECT_EQ(table.contains(d), c.stored);
            EXPECT_EQ(manager->authorizationRequests(), c.requests);
            EXPECT_EQ(controller->isUpdatingLocation(), c.updating);
            // Asks the manager as well, so that the controller's own idea of its state cannot
            // drift from what really runs.
            EXPECT_EQ(manager->isUpdatingLocation(), c.updating);
        }
    }
}

TEST_F(LocationControllerTest, ANotDeterminedStatusIsAskedForOnEachAddingAndUpdatesWaitForTheAnswer)
{
    makeController(AuthorizationStatus::notDetermined);
    auto first = delegate();
    auto second = delegate();
    auto watcher = std::make_shared<RecordingAuthorizationDelegate>();
    controller->addAuthorizationDelegate(watcher);
    EXPECT_TRUE(controller->needsAuthorising());
    EXPECT_EQ(
        controller->addSingleLocationUpdateDelegate(first), LocationControllerResult::authorizationRequested);
    EXPECT_EQ(controller->addContinuousLocationUpdatesDelegate(second),
        LocationControllerResult::authorizationRequested);
    // The second adding asks again although the first request has not been answered.
    EXPECT_EQ(manager->authorizationRequests(), 2u);
    EXPECT_FALSE(manager->isUpdatingLocation());

    // The grant is what starts the updates, without either delegate being added again.
    authorize(AuthorizationStatus::authorizedWhenInUse);
    EXPECT_EQ(
        watcher->statuses(), (std::vector<AuthorizationStatus> { AuthorizationStatus::authorizedWhenInUse }));
    EXPECT_TRUE(controller->isUpdatingLocation());
    // Two delegates were waiting, but the manager is started once.
    EXPECT_EQ(manager->updateStarts(), 1u);
    fix();
    EXPECT_EQ(first->messages(), (std::vector<std::string> { "fix 1" }));
    EXPECT_EQ(second->messages(), (std::vector<std::string> { "fix 1" }));
}

TEST_F(LocationControllerTest, ARefusalLaterGivesEveryFixDelegateTheDeniedError)
{
    makeController(AuthorizationStatus::notDetermined);
    auto single = delegate();
    auto continuous = delegate();
    controller->addSingleLocationUpdateDelegate(single);
    controller->addContinuousLocationUpdatesDelegate(continuous);
    // Both delegates were stored while the question was open, so the refusal has to be reported to
    // them as an error.
    authorize(AuthorizationStatus::denied);
    EXPECT_EQ(single->messages(), (std::vector<std::string> { denied })); // no user info
    EXPECT_EQ(continuous->messages(), (std::vector<std::string> { denied }));
    // The error counts as the one message of a single registration, so it is gone, while the
    // continuous one stays in its table. It still does not keep updates running without
    // permission.
    EXPECT_FALSE(controller->singleUpdates().contains(single));
    EXPECT_TRUE(controller->continiousUpdates().contains(continuous));
    EXPECT_FALSE(manager->isUpdatingLocation());
}

TEST_F(LocationControllerTest, AChangeBackToNotDeterminedTellsNobody)
{
    makeController(AuthorizationStatus::denied);
    auto watcher = std::make_shared<RecordingAuthorizationDelegate>();
    // Listens for status changes and nothing else, so it does not count as waiting for a fix.
    controller->addAuthorizationDelegate(watcher);
    // This status holds no decision by the user, so it is not passed on; the grant below is, and
    // it becomes the first entry of the vector.
    authorize(AuthorizationStatus::notDetermined);
    EXPECT_TRUE(watcher->statuses().empty());
    authorize(AuthorizationStatus::authorizedAlways); // nobody waits for a fix: nothing starts
    EXPECT_EQ(
        watcher->statuses(), (std::vector<AuthorizationStatus> { AuthorizationStatus::authorizedAlways }));
    EXPECT_FALSE(manager->isUpdatingLocation());
}

TEST_F(LocationControllerTest, UpdatesStartOnceAndRunWhileAFixDelegateWaits)
{
    makeController(AuthorizationStatus::authorizedWhenInUse);
    auto single = delegate();
    auto continuous = delegate();
    auto watcher = std::make_shared<RecordingAuthorizationDelegate>();
    controller->addAuthorizationDelegate(watcher);
    EXPECT_EQ(controller->addSingleLocationUpdateDelegate(single), LocationControllerResult::updating);
    EXPECT_EQ(
        controller->addContinuousLocationUpdatesDelegate(continuous), LocationControllerResult::updating);
    // The second registration finds the updates already running and must not start them again.
    EXPECT_EQ(manager->updateStarts(), 1u);

    fix(2);
    EXPECT_EQ(single->messages(), (std::vector<std::string> { "fix 2" }));
    EXPECT_EQ(continuous->messages(), (std::vector<std::string> { "fix 2" }));
    EXPECT_TRUE(single->allOnCallbackQueue());
    // The fix used up the single registration, and the continuous one alone keeps the updates
    // going.
    EXPECT_EQ(controller->singleUpdates().count(), 0u);
    EXPECT_TRUE(manager->isUpdatingLocation());
    // The batch held latitudes 47 and 48, and the last location becomes the current one.
    EXPECT_EQ(controller->currentLocation(), at(48.0));

    // Separates the two kinds: the continuous delegate gets its second message, the single one
    // stays at one.
    fix();
    EXPECT_EQ(single->messages().size(), 1u); // one message per registration
    EXPECT_EQ(continuous->messages().size(), 2u);

    // Removing an authorization delegate has no effect on updates.
    controller->removeAuthorizationDelegate(watcher);
    EXPECT_TRUE(manager->isUpdatingLocation());
    // Removing the last waiting delegate stops the updates at once, with no further fix needed.
    controller->removeContinuousLocationUpdatesDelegate(continuous);
    EXPECT_FALSE(manager->isUpdatingLocation());
    EXPECT_FALSE(controller->isUpdatingLocation());
    EXPECT_EQ(manager->updateStops(), 1u);
}

TEST_F(LocationControllerTest, AFixForSingleDelegatesOnlyStopsTheUpdates)
{
    makeController(AuthorizationStatus::authorizedAlways);
    auto first = delegate();
    auto second = delegate();
    controller->addSingleLocationUpdateDelegate(first);
    controller->addSingleLocationUpdateDelegate(second);
    // One fix answers both registrations, and with nobody left waiting the updates stop, once and
    // not once per delegate.
    fix();
    EXPECT_EQ(first->messages(), (std::vector<std::string> { "fix 1" }));
    EXPECT_EQ(second->messages(), (std::vector<std::string> { "fix 1" }));
    EXPECT_FALSE(manager->isUpdatingLocation());
    EXPECT_EQ(manager->updateStops(), 1u);
}

TEST_F(LocationControllerTest, OnlyAMissingFixIsPassedOnAsAFailure)
{
    makeController(AuthorizationStatus::authorizedWhenInUse);
    auto single = delegate();
    auto continuous = delegate();
    controller->addSingleLocationUpdateDelegate(single);
    controller->addContinuousLocationUpdatesDelegate(continuous);

    // These three are to be kept from the delegates. The last one has code 0, as the missing fix
    // has, but another domain, so the code alone must not decide.
    manager->simulateFailure(LocationError::error(LocationError::denied));
    manager->simulateFailure(LocationError::error(LocationError::network));
    manager->simulateFailure(Foundation::Error("NSURLErrorDomain", 0));
    manager->waitForCallbacks();
    EXPECT_TRUE(single->messages().empty());
    EXPECT_TRUE(continuous->messages().empty());

    // Filled so that the " info" ending can show the error being passed on with its user info and
    // not rebuilt from its code.
    Foundation::UserInfo info { { std::string(Foundation::LocalizedDescriptionKey), std::string("no fix") } };
    manager->simulateFailure(LocationError::error(LocationError::locationUnknown, info));
    manager->waitForCallbacks();
    EXPECT_EQ(single->messages(), (std::vector<std::string> { unknown + " info" }));
    EXPECT_EQ(continuous->messages(), (std::vector<std::string> { unknown + " info" }));
    // A failure uses up a single registration just as a fix does. The updates go on because the
    // continuous delegate is still waiting.
    EXPECT_FALSE(controller->singleUpdates().contains(single));
    EXPECT_TRUE(controller->continiousUpdates().contains(continuous));
    EXPECT_TRUE(manager->isUpdatingLocation());
}

TEST_F(LocationControllerTest, ASingleDelegateThatRegistersAgainInsideItsMessageStaysRegistered)
{
    makeController(AuthorizationStatus::authorizedWhenInUse);
    auto again = delegate();
    // The delegate owns the hook, so a shared pointer captured in it would form a cycle and the
    // delegate would never be freed.
    std::weak_ptr<RecordingDelegate> weakAgain = again;
    again->onMessage = [weakAgain](LocationController& controller) {
        EXPECT_EQ(
            controller.addSingleLocationUpdateDelegate(weakAgain.lock()), LocationControllerResult::updating);
    };
    controller->addSingleLocationUpdateDelegate(again);
    fix();
    // The old registration must be taken out before the delegate is called. If it were removed
    // afterwards, the one made inside the message would be lost with it and the updates would
    // stop.
    EXPECT_TRUE(controller->singleUpdates().contains(again));
    EXPECT_TRUE(manager->isUpdatingLocation());
    // The failure path has to follow the same order, since the hook registers again there too.
    manager->simulateFailure(LocationError::error(LocationError::locationUnknown));
    manager->waitForCallbacks();
    EXPECT_TRUE(controller->singleUpdates().contains(again));
    fix();
    EXPECT_EQ(again->messages(), (std::vector<std::string> { "fix 1", unknown, "fix 1" }));

    // Without the hook the next message uses up the last registration, which ends the updates.
    again->onMessage = nullptr;
    fix();
    EXPECT_FALSE(controller->singleUpdates().contains(again));
    EXPECT_FALSE(manager->isUpdatingLocation());
}

TEST_F(LocationControllerTest, AReleasedDelegateDropsOutAndUpdatesStopAtTheNextFix)
{
    makeController(AuthorizationStatus::authorizedWhenInUse);
    auto continuous = delegate();
    controller->addContinuousLocationUpdatesDelegate(continuous);
    // Drops the only strong reference; the controller's table does not keep the delegate alive.
    continuous.reset();
    EXPECT_TRUE(manager->isUpdatingLocation()); // nothing notices until the next event
    // The fix finds no living delegate in either table, so the controller stops the updates and
    // the count drops to zero.
    fix();
    EXPECT_FALSE(manager->isUpdatingLocation());
    EXPECT_EQ(controller->continiousUpdates().count(), 0u);
}
