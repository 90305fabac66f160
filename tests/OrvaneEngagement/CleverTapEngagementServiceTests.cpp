/*
 * Runs CleverTapEngagementService against recording doubles that write to one shared Sequence, so
 * the order of calls across the SDK, notification centre, popup coordinator, location source and
 * plugins can be compared as one list. The fixture creates the service inside withDependencies,
 * since start-up needs a registered PopupCoordinator. Later tests drive the running service
 * through the logger, published coordinates and popup notices, and finally through the provider
 * that builds it over the SDK's shared instance. Coordinates meant for the main queue show up
 * after the main loop has been pumped.
 */
#include "OrvaneEngagement/Location/CleverTapLocationObserver.h"
#include "OrvaneEngagement/Services/CleverTapEngagementService.h"
#include "OrvaneEngagement/Services/CleverTapEngagementServiceProvider.h"
#include "Platform/Combine/PassthroughSubject.h"
#include "Platform/CoreLocation/SimulatedLocationManager.h"
#include "Platform/Dispatch/MainLoop.h"
#include "QVFrameworkCoreLogic/Location/LocationController.h"
#include "QVFrameworkCoreLogic/Services/Services.h"
#include "tests/OrvaneContracts/RecordingAssertionStrategy.h"
#include "tests/OrvaneEngagement/EngagementTesting.h"

#include <gtest/gtest.h>

using namespace OrvaneEngagement;
using namespace EngagementTesting;
using CleverTapSDK::CleverTap;
using CoreLocation::AuthorizationStatus;
using CoreLocation::LocationCoordinate2D;
using OrvaneContracts::PopupCoordinator;
using OrvaneContracts::PopupCoordinatorSource;
using OrvaneContracts::ServiceType;
using QVFrameworkCoreLogic::DefaultServiceContainer;
using QVFrameworkCoreLogic::OrvaneLogLevel;
using QVFrameworkCoreLogic::withDependencies;

namespace {

// A location source whose coordinates the test sends itself.
class RecordingLocationObserver final : public CleverTapLocationObservable {
public:
    explicit RecordingLocationObserver(std::shared_ptr<Sequence> sequence)
        : m_sequence(std::move(sequence))
    { }
    void startObserving() override { m_sequence->note("startObserving"); }
    CoordinatePublisher coordinatePublisher() const override
    {
        // Noted when asked for, so the start-up test can tell that the service takes the publisher
        // before it starts observing.
        m_sequence->note("coordinatePublisher");
        return Combine::eraseToAnyPublisher(subject);
    }
    // Public so that a test can send coordinates itself; a passthrough subject keeps no value for
    // later subscribers, so what is sent before subscribing is lost.
    const std::shared_ptr<Combine::PassthroughSubject<LocationCoordinate2D, Combine::Never>> subject
        = Combine::PassthroughSubject<LocationCoordinate2D, Combine::Never>::create();

private:
    std::shared_ptr<Sequence> m_sequence;
};

class RecordingPlugin final : public CleverTapPlugin {
public:
    RecordingPlugin(std::shared_ptr<Sequence> sequence, std::string name)
        : m_sequence(std::move(sequence))
        , m_name(std::move(name))
    { }
    void setUp(const std::optional<LaunchOptions>& launchOptions) override
    {
        m_sequence->note("setUp " + m_name + (launchOptions && launchOptions->contains("url") ? " url" : ""));
    }

private:
    std::shared_ptr<Sequence> m_sequence;
    std::string m_name;
};

class CleverTapEngagementServiceTest : public OrvaneContractsTesting::SharedCoordinatorTest {
protected:
    void SetUp() override
    {
        // The base saves the assertion strategy first; TearDown undoes the steps in reverse,
        // releasing the state guard before the strategy is put back.
        SharedCoordinatorTest::SetUp();
        m_state = std::make_unique<EngagementStateGuard>();
        sequence = std::make_shared<Sequence>();
        cleverTap = std::make_shared<RecordingCleverTap>(sequence);
        center = std::make_shared<RecordingCenter>(sequence);
        coordinator = std::make_shared<RecordingCoordinator>(sequence);
        locationObserver = std::make_shared<RecordingLocationObserver>(sequence);
    }
    void TearDown() override
    {
        m_state.reset();
        SharedCoordinatorTest::TearDown();
    }

    // The operation runs with the recording coordinator registered, as the host's start-up has it.
    template<class Operation> decltype(auto) withCoordinator(Operation&& operation)
    {
        return withDependencies(
            [&](std::shared_ptr<DefaultServiceContainer>& container) {
                container->register_(std::static_pointer_cast<PopupCoordinator>(coordinator),
                    ServiceType::of<PopupCoordinator>());
            },
            operation);
    }
    std::shared_ptr<CleverTapEngagementService> makeService(
        std::vector<std::shared_ptr<CleverTapPlugin>> plugins = {},
        std::optional<LaunchOptions> launchOptions = {})
    {
        // create has to run inside withCoordinator: without a registered coordinator it ends the
        // program, as a test below shows.
        return withCoordinator([&] {
            return CleverTapEngagementService::create(
                cleverTap, locationObserver, launchOptions, plugins, center);
        });
    }

    std::shared_ptr<Sequence> sequence;
    std::shared_ptr<RecordingCleverTap> cleverTap;
    std::shared_ptr<RecordingCenter> center;
    std::shared_ptr<RecordingCoordinator> coordinator;
    std::shared_ptr<RecordingLocationObserver> locationObserver;

private:
    std::unique_ptr<EngagementStateGuard> m_state;
};

} // namespace

TEST_F(CleverTapEngagementServiceTest, StartUpRunsItsStepsInOrder)
{
    LaunchOptions launchOptions { { "url", std::string("orvane://start") } };
    auto service = makeService({ std::make_shared<RecordingPlugin>(sequence, "first"),
                                   std::make_shared<RecordingPlugin>(sequence, "second") },
        launchOptions);
    // An exact list, so an added, missing or moved step fails. The delegates and categories are
    // set before the location steps, and plugins come last in the order given.
    EXPECT_EQ(sequence->events(),
        (std::vector<std::string> { "CleverTap.setDebugLevel: -1", "PopupCoordinator.addObserver",
            "setInAppNotificationDelegate", "setPushNotificationDelegate", "setNotificationCategories",
            "enableDeviceNetworkInfoReporting true", "coordinatePublisher", "startObserving",
            "setUp first url", "setUp second url" }));

    // What the steps left behind.
    ASSERT_EQ(coordinator->observers.size(), 1u);
    // The service has several interface bases that may lie at different addresses, so it is cast
    // to the one in question before the raw pointers are compared. The lock() calls show that
    // these references are weak.
    EXPECT_EQ(coordinator->observers[0].lock().get(),
        static_cast<OrvaneContracts::PopupCoordinatorObserver*>(service.get()));
    EXPECT_EQ(cleverTap->inAppDelegate.lock().get(),
        static_cast<CleverTapSDK::CleverTapInAppNotificationDelegate*>(service.get()));
    EXPECT_EQ(cleverTap->pushDelegate.lock().get(),
        static_cast<CleverTapSDK::CleverTapPushNotificationDelegate*>(service.get()));
    EXPECT_TRUE(service->hasLocationObserverSubscription());
    EXPECT_EQ(service->campaignObservers().count(), 0u);
    EXPECT_EQ(service->pushNotificationObservers().count(), 0u);
    ASSERT_EQ(center->categories.size(), 1u);
    const auto& category = *center->categories[0];
    EXPECT_EQ(category.identifier(), "CTNotification");
    std::vector<std::pair<std::string, std::string>> actions;
    for (const auto& action : category.actions()) {
        EXPECT_EQ(action->options(), UserNotifications::NotificationActionOptions::none);
        actions.emplace_back(action->identifier(), action->title());
    }
    EXPECT_EQ(actions,
        (std::vector<std::pair<std::string, std::string>> {
            { "action_1", "Back" }, { "action_2", "Next" }, { "action_3", "View In App" } }));
    EXPECT_TRUE(category.intentIdentifiers().empty());
    EXPECT_EQ(category.options(), UserNotifications::NotificationCategoryOptions::none);
}

TEST_F(CleverTapEngagementServiceTest, WithoutPluginsStartUpEndsWithTheLocationStep)
{
    auto service = makeService();
    auto events = sequence->events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "startObserving");
}

TEST_F(CleverTapEngagementServiceTest, TheSDKDebugLevelFollowsTheLogger)
{
    struct Case {
        OrvaneLogLevel level;
        bool enabled;
        int atStart;
    };
    // Expected start values: debug gives 1, info 0, and notice, error and fault -1. The enabled
    // flag makes no difference at start, so info and debug give the same number in both states.
    const Case cases[] = {
        { OrvaneLogLevel::debug, true, 1 },
        { OrvaneLogLevel::info, true, 0 },
        { OrvaneLogLevel::notice, true, -1 },
        { OrvaneLogLevel::error, true, -1 },
        { OrvaneLogLevel::fault, true, -1 },
        { OrvaneLogLevel::info, false, 0 }, // a logger disabled at start does not silence the SDK
        { OrvaneLogLevel::debug, false, 1 },
    };
    const auto& logger = OrvaneLoggers::OE();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level.rawValue() << " enabled " << c.enabled);
        logger->setLogLevel(c.level);
        logger->setIsEnabled(c.enabled);
        // A value that no row expects, so a start-up that leaves the level alone cannot pass.
        CleverTap::setDebugLevel(99);
        // Held in a variable to stay alive for the whole pass: the service stops following the
        // logger once released.
        auto service = makeService();
        EXPECT_EQ(CleverTap::debugLevel(), c.atStart);

        // In the rows with false the logger is already disabled, yet this call must still bring
        // the SDK to -1.
        logger->setIsEnabled(false);
        EXPECT_EQ(CleverTap::debugLevel(), -1);
        logger->setIsEnabled(true); // stays silent until the level next changes
        EXPECT_EQ(CleverTap::debugLevel(), -1);
        logger->setIsEnabled(false);
        // In the info rows this sets the level already in force, which must also reach the SDK and
        // lift it from -1 to 0.
        logger->setLogLevel(OrvaneLogLevel::info); // a level change counts even while disabled
        EXPECT_EQ(CleverTap::debugLevel(), 0);
        logger->setLogLevel(OrvaneLogLevel::debug);
        EXPECT_EQ(CleverTap::debugLevel(), 1);
    }
}

TEST_F(CleverTapEngagementServiceTest, AReleasedServiceNoLongerFollowsTheLogger)
{
    auto service = makeService();
    std::weak_ptr<CleverTapEngagementService> weak = service;
    service.reset();
    EXPECT_TRUE(weak.expired()); // neither the logger, the coordinator nor the SDK keeps it
    // A marker: were the subscription still alive, the debug level on the next line would replace
    // 7 with 1.
    CleverTap::setDebugLevel(7);
    OrvaneLoggers::OE()->setLogLevel(OrvaneLogLevel::debug);
    EXPECT_EQ(CleverTap::debugLevel(), 7);
}

TEST_F(CleverTapEngagementServiceTest, CoordinatesReachTheSDKOnTheMainQueueAndNotAfterTheServiceIsGone)
{
    auto service = makeService();
    // Sent from another thread and joined, so the send is over by the next check; the empty list
    // then proves that delivery waits for the main queue rather than happening on the sender's
    // thread.
    std::thread sender([&] { locationObserver->subject->send({ 47.5, 8.5 }); });
    sender.join();
    EXPECT_TRUE(cleverTap->locations().empty()); // not before the main queue runs
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(cleverTap->locations(), (std::vector<LocationCoordinate2D> { { 47.5, 8.5 } }));
    EXPECT_TRUE(cleverTap->locationsOnMain());

    locationObserver->subject->send({ 1, 2 }); // queued for the main queue, then the service goes
    // { 1, 2 } is already queued and { 3, 4 } finds no subscriber; neither may reach the SDK, so
    // the count stays at the one earlier location.
    service.reset();
    locationObserver->subject->send({ 3, 4 });
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(cleverTap->locations().size(), 1u);
}

TEST_F(CleverTapEngagementServiceTest, ARealLocationControllerFixReachesTheSDK)
{
    auto manager
        = CoreLocation::SimulatedLocationManager::create(AuthorizationStatus::authorizedWhenInUse, true);
    auto observer
        = CleverTapLocationObserver::create(QVFrameworkCoreLogic::LocationController::create(manager),
            CleverTapLocationObserver::LocationSubject::create());
    auto service = withCoordinator(
        [&] { return CleverTapEngagementService::create(cleverTap, observer, std::nullopt, {}, center); });
    CoreLocation::Location fix;
    fix.coordinate = { 46.2, 6.1 };
    EXPECT_TRUE(manager->simulateLocations({ fix }));
    // Order matters: the manager's callbacks must be through before the main loop is pumped, or
    // runUntilIdle could find nothing queued and return too early.
    manager->waitForCallbacks();
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(cleverTap->locations(), (std::vector<LocationCoordinate2D> { { 46.2, 6.1 } }));
    EXPECT_TRUE(cleverTap->locationsOnMain());
}

TEST_F(CleverTapEngagementServiceTest, AnotherSourcesPopupSuspendsInAppMessagesUntilTheCoordinatorIsIdle)
{
    auto service = makeService();
    // Start-up has already noted events; comparing from this offset leaves the two caused by the
    // notices.
    auto seen = sequence->events().size();
    // Popups from engagement itself cause no call. The alarm popup suspends, its dismissal alone
    // changes nothing, and the idle notice resumes: four notices, two events.
    service->didPresentPopup(PopupCoordinatorSource::engagement);
    service->didPresentPopup(PopupCoordinatorSource::alarm);
    service->didDismissPopup(PopupCoordinatorSource::alarm);
    service->didBecomeIdle();
    auto events = sequence->events();
    EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<std::ptrdiff_t>(seen), events.end()),
        (std::vector<std::string> { "suspendInAppNotifications", "resumeInAppNotifications" }));
}

TEST_F(CleverTapEngagementServiceTest, WithoutAPopupCoordinatorStartUpStopsTheProgram)
{
    // The empty first function registers nothing, so create finds no coordinator. The program
    // stops in the child process that EXPECT_DEATH starts, not in the test itself.
    EXPECT_DEATH(withDependencies([](auto&) {},
                     [&] {
                         CleverTapEngagementService::create(
                             cleverTap, locationObserver, std::nullopt, {}, center);
                     }),
        "Fatal error");
}

TEST_F(CleverTapEngagementServiceTest, TheProviderRegistersTheServiceItBuildsOverTheSDK)
{
    // Separate from the container that withCoordinator fills: the coordinator is found through the
    // dependencies, while the service is registered here.
    auto container = DefaultServiceContainer::create();
    CleverTapEngagementServiceProvider provider(
        CleverTapEngagementConfig("TEST-ACC-001", "tok-123", {}), CleverTapEngagementInfo(std::nullopt));
    withCoordinator([&] { container->register_(provider); });

    std::vector<std::string> operations;
    // The journal holds SDK calls, so the coordinator, centre and location steps of the start-up
    // list do not appear. Credentials and autoIntegrate come before sharedInstance; the service's
    // own start-up calls follow it.
    for (const auto& entry : CleverTap::journal())
        operations.push_back(entry.operation);
    EXPECT_EQ(operations,
        (std::vector<std::string> { "setCredentialsWithAccountID:andToken:", "autoIntegrate",
            "sharedInstance", "setDebugLevel:", "setInAppNotificationDelegate:",
            "setPushNotificationDelegate:", "enableDeviceNetworkInfoReporting:" }));
    EXPECT_TRUE(CleverTap::isConfiguredWith("TEST-ACC-001", "tok-123"));
    // Looked up by the general interface; the dynamic cast proves which class the provider built.
    // The two lookups compared below must agree, so the container keeps one instance rather than
    // building anew.
    auto service = std::dynamic_pointer_cast<CleverTapEngagementService>(
        container->safeGet<OrvaneEngagementService>());
    ASSERT_TRUE(service);
    EXPECT_EQ(container->safeGet<OrvaneEngagementService>(), container->safeGet<OrvaneEngagementService>());
    // The application's own centre now holds exactly the engagement category.
    std::vector<std::string> identifiers;
    UserNotifications::UserNotificationCenter::currentNotificationCenter()
        ->getNotificationCategoriesWithCompletionHandler([&](auto categories) {
            for (const auto& category : categories)
                identifiers.push_back(category->identifier());
        });
    EXPECT_EQ(identifiers, std::vector<std::string> { "CTNotification" });

    // The type is taken now: a second registration is refused and the error comes out.
    EXPECT_ANY_THROW(withCoordinator([&] { container->register_(provider); }));
}

TEST_F(CleverTapEngagementServiceTest, WithoutAnSDKInstanceTheProviderReportsAndRegistersNothing)
{
    // Installed first so that the failure reported below is recorded instead of going to the
    // strategy in place; TearDown puts that one back.
    auto strategy = record();
    CleverTap::setSharedInstanceAvailable(false);
    auto container = DefaultServiceContainer::create();
    CleverTapEngagementServiceProvider provider(
        CleverTapEngagementConfig("TEST-ACC-001", "tok-123", {}), CleverTapEngagementInfo(std::nullopt));
    // The provider reports the missing instance through the assertion coordinator and returns
    // normally, so the caller meets an error only later, when the service is looked up.
    EXPECT_NO_THROW(withCoordinator([&] { container->register_(provider); }));
    EXPECT_ANY_THROW(container->safeGet<OrvaneEngagementService>());
    ASSERT_EQ(strategy->calls.size(), 1u);
    EXPECT_EQ(strategy->calls[0].kind, "failure");
    EXPECT_NE(strategy->calls[0].message.find(CleverTapEngagementService::failedToInitializeDescription),
        std::string::npos);
    EXPECT_EQ(CleverTap::journal().back().operation, "sharedInstance"); // nothing after the lookup
}
