/*
 * Tests how in-app messages share the screen with other popups, using the service, the SDK and a
 * real popup coordinator together. A delivered message leads the service to ask the coordinator
 * and the validator; once shown, it is presented to the coordinator as a popup and the campaign
 * observers are told. The validators and observers write into one journal, so the order between
 * different parties can be checked as a single list. Tests empty it with taken() between steps.
 */
#include "OrvaneEngagement/Proxies/CleverTapInstanceProxy.h"
#include "OrvaneEngagement/Services/CleverTapEngagementService.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Testing/MainActorReports.h"
#include "QVFrameworkCoreLogic/Services/Services.h"
#include "QVFrameworkCoreUI/Popups/DefaultPopupCoordinator.h"
#include "tests/OrvaneContracts/RecordingAssertionStrategy.h"
#include "tests/OrvaneEngagement/EngagementTesting.h"

#include <gtest/gtest.h>
#include <thread>

using namespace OrvaneEngagement;
using namespace EngagementTesting;
using CleverTapSDK::CleverTap;
using Foundation::JSONObject;
using OrvaneContracts::PopupCoordinator;
using OrvaneContracts::PopupCoordinatorSource;
using OrvaneContracts::ServiceType;
using QVFrameworkCoreLogic::DefaultServiceContainer;
using QVFrameworkCoreLogic::withDependencies;
using QVFrameworkCoreUI::DefaultPopupCoordinator;

namespace {

using Journal = std::vector<std::string>;

// Compact JSON, so expected entries can be plain strings. The service hands absent extras on as an
// empty object, which reads "{}".
std::string text(const JSONObject& extras)
{
    return extras.dump();
}

// Writes its entry before answering, so a journal without a "validator" line shows that it was not
// asked. The journal is held by reference and must outlive it.
class RecordingValidator final : public OrvaneEngagementMessageValidator {
public:
    explicit RecordingValidator(Journal& journal, bool answer = true)
        : m_journal(journal)
        , m_answer(answer)
    { }
    bool shouldShowMessage(const JSONObject& extras) override
    {
        m_journal.push_back("validator " + text(extras));
        return m_answer;
    }

private:
    Journal& m_journal;
    bool m_answer;
};

// One object plays both observer roles, but each role is registered with the service separately.
// The name put before each entry tells several observers apart in the shared journal.
class RecordingCampaignObserver final : public OrvaneEngagementCampaignObserver,
                                        public OrvaneEngagementPushNotificationObserver {
public:
    RecordingCampaignObserver(Journal& journal, std::string name)
        : m_journal(journal)
        , m_name(std::move(name))
    { }
    void campaignButtonTapped(const JSONObject& extras) override { note("buttonTapped " + text(extras)); }
    void campaignDidShow() override { note("didShow"); }
    void campaignDidDismiss() override { note("didDismiss"); }
    void pushNotificationTapped(const JSONObject& extras) override { note("pushTapped " + text(extras)); }

private:
    void note(const std::string& what) { m_journal.push_back(m_name + " " + what); }
    Journal& m_journal;
    std::string m_name;
};

// What the coordinator tells its observers, and whether the SDK's messages are suspended then.
class RecordingCoordinatorObserver final : public OrvaneContracts::PopupCoordinatorObserver {
public:
    explicit RecordingCoordinatorObserver(Journal& journal)
        : m_journal(journal)
    { }
    void didPresentPopup(PopupCoordinatorSource source) override
    {
        // Sources are written as their raw numbers, so expected entries are built from the same
        // enum values and not from names.
        m_journal.push_back("presented " + std::to_string(Swift::rawValue(source)));
    }
    void didDismissPopup(PopupCoordinatorSource source) override
    {
        m_journal.push_back("dismissed " + std::to_string(Swift::rawValue(source)));
    }
    void didBecomeIdle() override { m_journal.push_back("idle"); }

private:
    Journal& m_journal;
};

// Another source's popup: on screen as soon as the coordinator asks.
class OtherPopup final : public OrvaneContracts::PresentablePopup {
public:
    int presentPopup() override { return 0; }
};

// The service over the SDK stand-in and the real popup coordinator. The tests run their bodies
// inside inCoordinatorScope: the service looks the coordinator up at every callback.
class EngagementInAppMessagesTest : public OrvaneContractsTesting::SharedCoordinatorTest {
protected:
    void SetUp() override
    {
        SharedCoordinatorTest::SetUp();
        m_state = std::make_unique<EngagementStateGuard>();
        CleverTap::setCredentialsWithAccountID("TEST-ACC-001", "tok-123");
        sdk = CleverTap::sharedInstance();
        coordinator = DefaultPopupCoordinator::create();
        coordinatorObserver = std::make_shared<RecordingCoordinatorObserver>(journal);
        // The service is created while the fixture's coordinator is registered, and before the
        // recording observer is added to that coordinator.
        inCoordinatorScope([&] {
            service = CleverTapEngagementService::create(CleverTapInstanceProxy::create(sdk),
                std::make_shared<SilentLocationObserver>(), std::nullopt, {},
                std::make_shared<RecordingCenter>(std::make_shared<Sequence>()));
        });
        coordinator->addObserver(coordinatorObserver);
        // The fixture owns the observer because the service does not keep campaign observers
        // alive; one that nobody else holds is no longer told anything.
        observer = std::make_shared<RecordingCampaignObserver>(journal, "observer");
        service->addCampaignObserver(observer);
        service->addPushNotificationObserver(observer);
    }
    void TearDown() override
    {
        // Work still queued runs first, while the service and the coordinator exist, and does not
        // spill over into the next test.
        Dispatch::MainLoop::runUntilIdle();
        service.reset();
        coordinator.reset();
        m_state.reset();
        SharedCoordinatorTest::TearDown();
    }

    template<class Operation> void inCoordinatorScope(Operation&& operation)
    {
        withDependencies(
            [&](std::shared_ptr<DefaultServiceContainer>& container) {
                container->register_(std::static_pointer_cast<PopupCoordinator>(coordinator),
                    ServiceType::of<PopupCoordinator>());
            },
            operation);
    }

    // The message arrives from the service and the main loop draws it.
    void deliverMessage(const JSONObject& extras)
    {
        sdk->receiveInAppNotification({ { "id", 1 } }, extras);
        // Callers check the screen and the journal right after this, so the drawing and its
        // callbacks have to be finished here.
        Dispatch::MainLoop::runUntilIdle();
    }

    // Hands the entries over and leaves the journal empty, so the next expectation covers just
    // what happened since this call.
    Journal taken() { return std::exchange(journal, {}); }
    // The service is itself the popup it presents, so the coordinator is asked about the service
    // object.
    std::shared_ptr<OrvaneContracts::PresentablePopup> servicePopup() const { return service; }

    // Declared before the recorders, which refer to it; members are destroyed in reverse order, so
    // the journal outlives them.
    Journal journal;
    std::shared_ptr<CleverTap> sdk;
    std::shared_ptr<DefaultPopupCoordinator> coordinator;
    std::shared_ptr<RecordingCoordinatorObserver> coordinatorObserver;
    std::shared_ptr<CleverTapEngagementService> service;
    std::shared_ptr<RecordingCampaignObserver> observer;

private:
    std::unique_ptr<EngagementStateGuard> m_state;
};

const std::string engagement = std::to_string(Swift::rawValue(PopupCoordinatorSource::engagement));

} // namespace

TEST_F(EngagementInAppMessagesTest, AMessageIsThePopupOfItsSourceFromShownToDismissed)
{
    inCoordinatorScope([&] {
        // This local is what keeps the validator alive through the test, as the service holds it
        // weakly.
        auto validator = std::make_shared<RecordingValidator>(journal);
        service->showMessage("offer_requested", validator);

        deliverMessage({ { "campaign", "spring" } });
        // The validator decides before the coordinator shows the popup, and the observers hear of
        // it last.
        EXPECT_EQ(taken(),
            (Journal {
                R"(validator {"campaign":"spring"})", "presented " + engagement, "observer didShow" }));
        EXPECT_EQ(CleverTap::inAppNotificationOnScreen(), (JSONObject { { "id", 1 } }));
        EXPECT_EQ(coordinator->currentPopupSource(), PopupCoordinatorSource::engagement);
        EXPECT_TRUE(coordinator->isShowing(servicePopup()));
        EXPECT_FALSE(CleverTap::areInAppNotificationsSuspended()); // its own popup does not suspend

        sdk->tapInAppNotificationButton(std::nullopt);
        // Dismissal travels through the service to the coordinator first. By the time an observer
        // hears didDismiss the coordinator is already idle, so no popup is current any more.
        sdk->dismissInAppNotification(std::nullopt, std::nullopt);
        EXPECT_EQ(taken(),
            (Journal {
                "observer buttonTapped {}", "dismissed " + engagement, "idle", "observer didDismiss" }));
        EXPECT_FALSE(coordinator->isShowingPopup());
        EXPECT_FALSE(coordinator->isShowing(servicePopup()));
        auto journalOfSDK = CleverTap::journal();
        // Calling back() on an empty vector is undefined, hence the fatal check before it.
        ASSERT_FALSE(journalOfSDK.empty());
        EXPECT_EQ(journalOfSDK.back().operation, "resumeInAppNotifications"); // idle resumes

        // The next message goes the same way.
        deliverMessage(JSONObject::object());
        // The validator is asked again for the second message: one showMessage() call covers later
        // messages while the validator lives.
        EXPECT_EQ(taken(), (Journal { "validator {}", "presented " + engagement, "observer didShow" }));
    });
}

TEST_F(EngagementInAppMessagesTest, AnotherSourcesPopupSuspendsMessagesUntilTheCoordinatorIsIdle)
{
    inCoordinatorScope([&] {
        auto validator = std::make_shared<RecordingValidator>(journal);
        service->showMessage("offer_requested", validator);
        auto alarm = std::make_shared<OtherPopup>();
        auto advertisement = std::make_shared<OtherPopup>();
        // The alarm is shown at once and the advertisement is queued, so the coordinator stays
        // busy across two popups and becomes idle once.
        coordinator->present(alarm, PopupCoordinatorSource::alarm);
        coordinator->present(advertisement, PopupCoordinatorSource::advertisement); // waits behind it
        EXPECT_TRUE(CleverTap::areInAppNotificationsSuspended());

        // Busy: the answer is no, without asking the validator.
        EXPECT_FALSE(service->shouldShowInAppNotificationWithExtras(JSONObject { { "k", 1 } }));
        deliverMessage({ { "k", 2 } }); // suspended: not drawn at all
        EXPECT_FALSE(CleverTap::inAppNotificationOnScreen());

        coordinator->dismissed(alarm); // the advertisement follows: still busy, still suspended
        EXPECT_TRUE(CleverTap::areInAppNotificationsSuspended());
        EXPECT_FALSE(service->shouldShowInAppNotificationWithExtras(std::nullopt));
        coordinator->dismissed(advertisement);
        // The resumption happens within dismissed() itself; the main loop has not run since.
        EXPECT_FALSE(CleverTap::areInAppNotificationsSuspended());
        Journal expected { "presented " + std::to_string(Swift::rawValue(PopupCoordinatorSource::alarm)),
            "dismissed " + std::to_string(Swift::rawValue(PopupCoordinatorSource::alarm)),
            "presented " + std::to_string(Swift::rawValue(PopupCoordinatorSource::advertisement)),
            "dismissed " + std::to_string(Swift::rawValue(PopupCoordinatorSource::advertisement)), "idle" };
        // No "validator" entry stands here, although the service was asked three times while busy.
        // One "idle" follows the second dismissal, with none between the two popups.
        EXPECT_EQ(taken(), expected);

        // Only this message shows up when the main loop runs; the one with "k" 2, delivered during
        // the suspension, does not come back.
        deliverMessage({ { "k", 3 } });
        EXPECT_EQ(
            taken(), (Journal { R"(validator {"k":3})", "presented " + engagement, "observer didShow" }));
    });
}

TEST_F(EngagementInAppMessagesTest, AMessageTheCoordinatorRefusesIsStillToldToObservers)
{
    inCoordinatorScope([&] {
        auto alarm = std::make_shared<OtherPopup>();
        coordinator->present(alarm, PopupCoordinatorSource::alarm);
        // Drops the alarm's own "presented" entry, so the final expectation holds just what the
        // message caused.
        taken();
        // The SDK shows the message anyway: the coordinator refuses a popup that may not wait.
        service->inAppNotificationDidShow({ { "id", 9 } });
        EXPECT_EQ(coordinator->currentPopupSource(), PopupCoordinatorSource::alarm);
        EXPECT_FALSE(coordinator->isShowing(servicePopup()));
        service->inAppNotificationDismissedWithExtras(std::nullopt, std::nullopt);
        // No dismissal reached the coordinator: the alarm is still current.
        EXPECT_EQ(coordinator->currentPopupSource(), PopupCoordinatorSource::alarm);
        // Neither a "presented" nor a "dismissed" entry appears: the message was not taken as a
        // popup, so its end is not reported to the coordinator, while the observers still get a
        // matching pair.
        EXPECT_EQ(taken(), (Journal { "observer didShow", "observer didDismiss" }));
    });
}

TEST_F(EngagementInAppMessagesTest, WithoutALivingValidatorAMessageMayAppear)
{
    inCoordinatorScope([&] {
        // No validator has been set yet and the coordinator is free, so the answer is yes.
        EXPECT_TRUE(service->shouldShowInAppNotificationWithExtras(std::nullopt));
        auto refusing = std::make_shared<RecordingValidator>(journal, false);
        service->showMessage("offer_requested", refusing);
        EXPECT_FALSE(service->shouldShowInAppNotificationWithExtras(std::nullopt));
        EXPECT_EQ(taken(), (Journal { "validator {}" }));
        // Dropping the last owner ends the veto without a call to removeCurrentMessageValidator():
        // the expired validator is treated as none, and the answer turns from no to yes.
        refusing.reset();
        EXPECT_TRUE(service->shouldShowInAppNotificationWithExtras(std::nullopt));
        EXPECT_TRUE(taken().empty());
    });
}

TEST_F(EngagementInAppMessagesTest, EveryCallbackAsksTheCoordinatorRegisteredNow)
{
    // A host that registers another coordinator later is heard at the next callback.
    auto replacement = DefaultPopupCoordinator::create();
    // The replacement is busy while the fixture's coordinator is free, so the two scopes must give
    // opposite answers. A service that kept the coordinator from its creation would say yes in
    // both.
    replacement->present(std::make_shared<OtherPopup>(), PopupCoordinatorSource::app);
    withDependencies(
        [&](std::shared_ptr<DefaultServiceContainer>& container) {
            container->register_(
                std::static_pointer_cast<PopupCoordinator>(replacement), ServiceType::of<PopupCoordinator>());
        },
        [&] { EXPECT_FALSE(service->shouldShowInAppNotificationWithExtras(std::nullopt)); });
    inCoordinatorScope([&] { EXPECT_TRUE(service->shouldShowInAppNotificationWithExtras(std::nullopt)); });
}

TEST_F(EngagementInAppMessagesTest, TapsReachEveryLivingObserverInOrder)
{
    inCoordinatorScope([&] {
        auto second = std::make_shared<RecordingCampaignObserver>(journal, "second");
        auto gone = std::make_shared<RecordingCampaignObserver>(journal, "gone");
        service->addCampaignObserver(second);
        service->addPushNotificationObserver(second);
        service->addCampaignObserver(gone);
        // Registered but already destroyed when the taps arrive, so it must be skipped without
        // disturbing the others.
        gone.reset();

        sdk->tapPushNotification(std::nullopt);
        sdk->tapPushNotification(JSONObject { { "deep_link", "calc://memory" } });
        // No validator was set in this test, so "presented" comes directly after the push entries.
        deliverMessage(JSONObject::object());
        sdk->tapInAppNotificationButton(JSONObject { { "button", 1 } });
        EXPECT_EQ(taken(),
            (Journal { "observer pushTapped {}", "second pushTapped {}",
                R"(observer pushTapped {"deep_link":"calc://memory"})",
                R"(second pushTapped {"deep_link":"calc://memory"})", "presented " + engagement,
                "observer didShow", "second didShow", R"(observer buttonTapped {"button":1})",
                R"(second buttonTapped {"button":1})" }));

        // Removed while the message is on screen: second was told didShow but gets no didDismiss,
        // and the first observer is still served.
        service->removeCampaignObserver(second);
        sdk->dismissInAppNotification(std::nullopt, std::nullopt);
        EXPECT_EQ(taken(), (Journal { "dismissed " + engagement, "idle", "observer didDismiss" }));
    });
}

TEST_F(EngagementInAppMessagesTest, PresentPopupAnswersAtOnceAndReportsAnotherThread)
{
    // Collects reports from here on; the call on the test's own thread must add none.
    Testing::MainActorReports reports;
    EXPECT_EQ(service->presentPopup(), 0);
    EXPECT_TRUE(reports.reports().empty());
    // Starts at a value presentPopup() does not give, so the 0 below proves that the call on the
    // other thread returned.
    int answer = -1;
    // Joining at once makes the write to answer visible before it is read. The wrong thread still
    // gets its answer, and the misuse appears as a single report.
    std::thread([&] { answer = service->presentPopup(); }).join();
    EXPECT_EQ(answer, 0);
    ASSERT_EQ(reports.count(), 1u);
    EXPECT_EQ(reports.reports()[0].file, "OrvaneEngagement/CleverTapEngagementService");
    EXPECT_EQ(reports.reports()[0].executor, "MainActor");
}
