/*
 * Drives the popup coordinator with fake popups, observers and delegates, and compares an ordered
 * journal of what they were told with the expected sequence. The recording fakes write into one
 * journal owned by the fixture, so its order shows how presentations, dismissals, delegate
 * questions and idle notices interleave. A popup stays current until somebody reports it with
 * dismissed, and that report brings up the next one in the queue. Time moves when a test advances
 * the fake clock, which drives both the expiry of requests and the polling timers. The application
 * object and the UI logger are process-wide, so the fixture resets the window and restores the
 * logger around its tests. The service tests reach a separate coordinator through an overridden
 * container and the bridge's raw integers.
 */
#include "OrvaneContracts/Popup/PopupCoordinator.h"
#include "OrvaneContracts/Services/Application.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/Testing/MainActorReports.h"
#include "Platform/Testing/ProcessHooks.h"
#include "Platform/UIKit/Presentation/AlertController.h"
#include "Platform/UIKit/Views/Window.h"
#include "QVFrameworkCoreLogic/Dates/DateService.h"
#include "QVFrameworkCoreLogic/Services/Services.h"
#include "QVFrameworkCoreUI/Logging/OrvaneLoggersCU.h"
#include "QVFrameworkCoreUI/Popups/DefaultPopupCoordinator.h"
#include "QVFrameworkCoreUI/Popups/DefaultPopupCoordinatorServiceProvider.h"
#include "QVFrameworkCoreUI/Popups/PopupCoordinatorBridge.h"
#include "tests/Support/TestDateService.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace QVFrameworkCoreUI;
using Source = OrvaneContracts::PopupCoordinatorSource;
using Result = OrvaneContracts::PopupCoordinatorPresentResult;
using Cancel = OrvaneContracts::PopupCoordinatorCancelResult;
using Force = OrvaneContracts::PopupCoordinatorForceDismissResult;

namespace {

// The host's `Application` service, registered once in the process-wide container: only its
// window matters here.
class TestApplication final : public OrvaneContracts::Application {
public:
    // The function-local static makes the object and registers it on the first call, and later
    // calls return the same one. It is registered under the Application interface, which is the
    // type a lookup has to ask for.
    static const std::shared_ptr<TestApplication>& shared()
    {
        static const auto application = [] {
            auto made = std::make_shared<TestApplication>();
            QVFrameworkCoreLogic::Services::default_()->register_(
                made, OrvaneContracts::ServiceType::of<OrvaneContracts::Application>());
            return made;
        }();
        return application;
    }

    // Null stands for an application without a window, which is how a test starts.
    // showForeignAlert puts a window here when the coordinator has to find an alert it did not
    // present.
    std::shared_ptr<UIKit::Window> window;

    std::shared_ptr<UIKit::Window> applicationWindow() const override { return window; }
    UIKit::ApplicationState applicationState() const override { return UIKit::ApplicationState::active; }
    UIKit::InterfaceOrientation statusBarOrientation() const override
    {
        return UIKit::InterfaceOrientation::portrait;
    }
    CoreGraphics::Rect statusBarFrame() const override { return {}; }
    bool isIdleTimerDisabled() const override { return false; }
    void setIdleTimerDisabled(bool) override { }
    std::shared_ptr<UIKit::ApplicationDelegate> delegate() const override { return nullptr; }
    bool canOpenURL(const Foundation::URL&) const override { return false; }
    using Application::open;
    // Declaring one overload hides other open overloads of the base from name lookup, so the
    // using-declaration above has to stay. The completion handler is dropped without being called.
    void open(const Foundation::URL&, const OpenExternalURLOptions&, OpenCompletionHandler) override { }
};

// Records the coordinator's debug texts (the level operations themselves write nothing).
class RecordingLogger final : public OrvaneCoreUILogger {
public:
    RecordingLogger()
        : OrvaneCoreUILogger(nullptr, QVFrameworkCoreLogic::OrvaneLogLevel::debug, true)
    { }
    void debug(std::optional<OrvaneCoreUILogCategory> category, std::string_view message, std::string_view,
        std::int64_t, std::string_view) override
    {
        // A debug text that arrives with a category fails the running test, even one that does not
        // look at the log.
        EXPECT_FALSE(category);
        // The view is copied into a string because it need not stay valid after the call returns.
        texts.emplace_back(message);
    }
    // Compares whole texts, so a message that merely contains the given text is not counted.
    int count(std::string_view text) const
    {
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
    std::vector<std::string> texts;
};

// What happened, in order, across popups and observers.
using Journal = std::vector<std::string>;

// A popup that records and can call back into the coordinator from presentPopup and dismissPopup.
class FakePopup : public OrvaneContracts::PresentablePopup, public OrvaneContracts::DismissablePopup {
public:
    FakePopup(std::string name, Journal& journal)
        : name(std::move(name))
        , journal(journal)
    { }
    int presentPopup() override
    {
        // Written before the callback runs, so anything the callback causes lands after this
        // entry. The answer is read after the callback, which means a callback may still change
        // it.
        journal.push_back("present " + name);
        if (onPresent)
            onPresent();
        return answer;
    }
    // Records the request but tells the coordinator nothing by itself. Unless onDismiss calls
    // dismissed, the popup stays current until the test reports it.
    void dismissPopup() override
    {
        journal.push_back("dismiss " + name);
        if (onDismiss)
            onDismiss();
    }
    std::string name;
    // Refers to the fixture's journal, so a popup must not be presented or dismissed after the
    // fixture is gone.
    Journal& journal;
    // Zero tells the coordinator that the popup came up. The tests use 1 and 5 for a failed
    // presentation, and both are treated alike.
    int answer = 0;
    std::function<void()> onPresent;
    std::function<void()> onDismiss;
};

// Lacks the DismissablePopup interface, so the coordinator has no way to take it down. That makes
// it the case for an alarm that cannot preempt and for a forced dismissal that is refused.
class PlainPopup final : public OrvaneContracts::PresentablePopup {
public:
    int presentPopup() override { return 0; }
};

// Entries name the source and not the popup. When two popups share a source, the "present" entries
// written by the popups themselves tell them apart.
class RecordingObserver final : public OrvaneContracts::PopupCoordinatorObserver {
public:
    explicit RecordingObserver(Journal& journal)
        : journal(journal)
    { }
    void didPresentPopup(Source source) override
    {
        journal.push_back("didPresent " + std::string(description(source)));
    }
    void didDismissPopup(Source source) override
    {
        journal.push_back("didDismiss " + std::string(description(source)));
    }
    void didBecomeIdle() override { journal.push_back("idle"); }
    Journal& journal;
};

// Gives a preset answer and writes each question under its own name, so the journal shows which
// delegates were asked, in what order, and where the asking stopped.
class FakeDelegate final : public OrvaneContracts::PopupCoordinatorDelegate {
public:
    FakeDelegate(std::string name, Journal& journal, bool allows)
        : name(std::move(name))
        , journal(journal)
        , allows(allows)
    { }
    bool popupCoordinator(OrvaneContracts::PopupCoordinator&, Source source) override
    {
        journal.push_back("ask " + name + " " + std::string(description(source)));
        return allows;
    }
    std::string name;
    Journal& journal;
    bool allows;
};

// Gives a test a new coordinator with a recording observer attached. The coordinator is a member
// initializer, so it already exists when SetUp runs.
class PopupCoordinatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The first call to shared also registers the application service. With no window there is
        // no foreign alert to find, so the queue is held back by nothing but what the test
        // arranges.
        TestApplication::shared()->window = nullptr;
        // Held in a member as well, so the observer lives as long as the test whatever hold the
        // coordinator keeps on it.
        observer = std::make_shared<RecordingObserver>(journal);
        coordinator->addObserver(observer);
    }
    void TearDown() override
    {
        // The application object outlives the fixture, so a window left here would show its alert
        // to the next test.
        TestApplication::shared()->window = nullptr;
        // Runs what is still pending on the main loop while the clock, journal and coordinator
        // exist, since members are destroyed after TearDown. Work left over could otherwise run
        // during a later test.
        Dispatch::MainLoop::runUntilIdle();
    }

    std::shared_ptr<FakePopup> popup(std::string name)
    {
        return std::make_shared<FakePopup>(std::move(name), journal);
    }

    // An alert the coordinator did not show, on top of the application's window.
    std::shared_ptr<UIKit::ViewController> showForeignAlert()
    {
        auto window = UIKit::Window::create({ 0, 0, 320, 480 });
        auto root = std::make_shared<UIKit::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // The root must already be in a visible window, because UIKit does not present from a
        // controller outside the window hierarchy. Presenting without animation puts the alert up
        // at once, and the returned root is what a test uses to dismiss it.
        root->present(UIKit::AlertController::create("Other", "Not a popup"), false);
        TestApplication::shared()->window = window;
        return root;
    }

    // Member order matters here: the clock is built before the coordinator and destroyed after it,
    // so timers and dates have a fake clock for the coordinator's whole life.
    Testing::FakeClock clock;
    // Declared ahead of the coordinator so that it is destroyed later, as the fakes the
    // coordinator may still hold refer to it.
    Journal journal;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    // The UI logger is this test's recorder while it runs, and the one it found after.
    Testing::Restoring<std::shared_ptr<QVFrameworkCoreUI::OrvaneCoreUILogger>> loggerScope {
        [] { return OrvaneLoggers::CU(); }, [](auto restored) { OrvaneLoggers::setCU(std::move(restored)); },
        logger
    };
    // Built after loggerScope and destroyed before it, so the recorder is installed for the
    // coordinator's whole life.
    std::shared_ptr<DefaultPopupCoordinator> coordinator
        = DefaultPopupCoordinator::create(Testing::TestDateService::create(Foundation::Date(1000.0)));
    std::shared_ptr<RecordingObserver> observer;
};

} // namespace

TEST_F(PopupCoordinatorTest, PresentResultsForEachRefusalAndAcceptance)
{
    auto current = popup("current");
    // Queueable false forbids waiting, not presenting, so an idle coordinator shows the popup
    // straight away.
    EXPECT_EQ(coordinator->presentQueueable(current, Source::consent, false), Result::presented);
    EXPECT_EQ(coordinator->currentPopupSource(), Source::consent);

    auto waiting = popup("waiting");
    EXPECT_EQ(coordinator->present(waiting, Source::engagement), Result::queued);

    struct Case {
        const char* name;
        std::shared_ptr<FakePopup> popup;
        Source source;
        std::optional<double> interval;
    };
    // The first two rows carry no interval, so a popup not yet known would have been queued; they
    // are refused because the popup is already current or waiting, whatever the source. In the
    // last row -0.0 compares equal to 0.0, so it must also mean "now or not at all".
    const Case rejected[] = {
        { "the current popup again", current, Source::app, std::nullopt },
        { "a queued popup under another source", waiting, Source::onboarding, std::nullopt },
        { "queueable false while busy", popup("now"), Source::app, 0.0 },
        { "a negative zero interval while busy", popup("now2"), Source::app, -0.0 },
    };
    for (const auto& c : rejected) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(coordinator->presentExpirationInterval(c.popup, c.source, c.interval), Result::rejected);
    }
    // A refused duplicate leaves the entry that was already waiting in place, and the two
    // zero-interval requests add nothing.
    EXPECT_EQ(coordinator->queueCount(), 1);
    // A real popup without an interval would be queued at this point, so the refusal comes from
    // the null pointer alone.
    EXPECT_EQ(coordinator->presentExpirationInterval(nullptr, Source::app, std::nullopt), Result::rejected);

    coordinator->setBlockAdvertisementPopups(true);
    coordinator->setBlockInAppMarketingPopups(true);
    // The coordinator is busy, so without the block these two would be queued. A blocked source is
    // turned away at the request and does not wait for the block to end.
    EXPECT_EQ(coordinator->present(popup("ad"), Source::advertisement), Result::rejected);
    EXPECT_EQ(coordinator->present(popup("iam"), Source::inAppMarketing), Result::rejected);
    EXPECT_EQ(coordinator->queueCount(), 1);
    EXPECT_EQ(journal, (Journal { "present current", "didPresent Consent" }));
}

TEST_F(PopupCoordinatorTest, PriorityOrderFirstInFirstOutAndRequeueBehindItsSource)
{
    auto first = popup("first");
    coordinator->present(first, Source::onboarding);
    auto engagement = popup("engagement");
    auto consent = popup("consent");
    auto consent2 = popup("consent2");
    EXPECT_EQ(coordinator->present(engagement, Source::engagement), Result::queued);
    EXPECT_EQ(coordinator->present(consent, Source::consent), Result::queued);
    EXPECT_EQ(coordinator->present(consent2, Source::consent), Result::queued);
    // Drops the entries made while setting up, so the comparison below starts at the first
    // dismissal.
    journal.clear();

    // The queue is now consent, consent2, engagement, although engagement was asked for first.
    // Each report shows the next popup in the same call. Requeueing consent puts it after consent2
    // but still ahead of engagement, so four presentations follow from three waiting popups, and
    // idle comes once, when nothing is left.
    coordinator->dismissed(first);
    coordinator->dismissed(consent, true); // back behind consent2
    coordinator->dismissed(consent2);
    coordinator->dismissed(consent);
    coordinator->dismissed(engagement);
    EXPECT_EQ(journal,
        (Journal { "didDismiss Onboarding", "present consent", "didPresent Consent", "didDismiss Consent",
            "present consent2", "didPresent Consent", "didDismiss Consent", "present consent",
            "didPresent Consent", "didDismiss Consent", "present engagement", "didPresent Engagement",
            "didDismiss Engagement", "idle" }));
    EXPECT_FALSE(coordinator->isShowingPopup());
}

TEST_F(PopupCoordinatorTest, AnAlarmPreemptsConsentWithASynchronousOrALaterDismissal)
{
    // Both rounds use the same coordinator, so each has to end with nothing shown and nothing
    // queued.
    for (bool synchronous : { true, false }) {
        SCOPED_TRACE(synchronous ? "dismissal inside dismissPopup" : "dismissal later");
        auto consent = popup("consent");
        auto alarm = popup("alarm");
        coordinator->present(consent, Source::consent);
        // The report arrives nested inside present(alarm). The slot is free before that call
        // returns, so the alarm goes up within it and the answer is presented. Capturing by
        // reference keeps the popup from owning itself through its callback.
        if (synchronous)
            consent->onDismiss = [&] { coordinator->dismissed(consent, true); };
        journal.clear();
        auto answer = coordinator->present(alarm, Source::alarm);
        if (synchronous) {
            EXPECT_EQ(answer, Result::presented);
        } else {
            // dismissPopup was called but nobody has reported back, so consent is still current
            // and the alarm has to wait. The report below then brings the alarm up.
            EXPECT_EQ(answer, Result::queued);
            EXPECT_EQ(coordinator->currentPopupSource(), Source::consent);
            coordinator->dismissed(consent, true);
        }
        // Both ways give the same order: the old popup is asked to go and its dismissal is
        // announced before the alarm is presented.
        EXPECT_EQ(journal,
            (Journal { "dismiss consent", "didDismiss Consent", "present alarm", "didPresent Alarm" }));
        EXPECT_EQ(coordinator->currentPopupSource(), Source::alarm);
        // The preempted popup waits behind the alarm and comes back when it goes, hours later.
        clock.advanceSeconds(3600);
        journal.clear();
        coordinator->dismissed(alarm);
        EXPECT_EQ(journal, (Journal { "didDismiss Alarm", "present consent", "didPresent Consent" }));
        coordinator->dismissed(consent);
    }

    auto alarm = popup("alarm");
    auto alarm2 = popup("alarm2");
    coordinator->present(alarm, Source::alarm);
    journal.clear();
    EXPECT_EQ(coordinator->present(alarm2, Source::alarm), Result::queued);
    EXPECT_TRUE(journal.empty()) << "no preemption of an alarm";

    auto plain = std::make_shared<PlainPopup>();
    // Reporting the first alarm brings up the second, and reporting the second empties the
    // coordinator, so the plain popup is shown at once.
    coordinator->dismissed(alarm);
    coordinator->dismissed(alarm2);
    coordinator->present(plain, Source::consent);
    journal.clear();
    EXPECT_EQ(coordinator->present(popup("alarm3"), Source::alarm), Result::queued);
    EXPECT_TRUE(journal.empty()) << "a popup that cannot be dismissed is left alone";
}

TEST_F(PopupCoordinatorTest, FailedPresentationsAndDismissalInsidePresentShowTheNext)
{
    auto failing = popup("failing");
    // Any popup that answers other than zero here counts as not shown; it is dropped and not tried
    // again.
    failing->answer = 1;
    auto selfDismissing = popup("selfDismissing");
    // Asks to be requeued while its own presentPopup is still running. The checks below show that
    // the request is not honoured: the popup is neither current nor waiting afterwards.
    selfDismissing->onPresent = [&] { coordinator->dismissed(selfDismissing, true); };

    // Queued is also the answer when the popup is not on screen by the time the call returns. It
    // does not promise that the popup waits, as the two isShowing checks show.
    EXPECT_EQ(coordinator->present(failing, Source::app), Result::queued);
    EXPECT_EQ(coordinator->present(selfDismissing, Source::app), Result::queued);
    EXPECT_FALSE(coordinator->isShowing(failing));
    EXPECT_FALSE(coordinator->isShowing(selfDismissing));
    // One entry for two popups: the self-dismissing one is logged, the one that answered 1 is not.
    EXPECT_EQ(logger->count(PopupCoordinatorLogTexts::dismissedWhilePresenting), 1);
    EXPECT_EQ(journal, (Journal { "present failing", "present selfDismissing" }))
        << "no observer hears of them";

    // A failure while others wait: the next one comes up in the same call, and nobody goes idle.
    auto shown = popup("shown");
    coordinator->present(shown, Source::app);
    auto second = popup("second");
    auto third = popup("third");
    second->answer = 5;
    coordinator->present(second, Source::app);
    coordinator->present(third, Source::app);
    journal.clear();
    // The queue is second, third. The second answers 5 and is dropped, and the third takes its
    // place before this call returns.
    coordinator->dismissed(shown);
    EXPECT_EQ(journal, (Journal { "didDismiss App", "present second", "present third", "didPresent App" }));
}

TEST_F(PopupCoordinatorTest, ReentrantCallsFromInsidePresentPopupAreNotLost)
{
    // Dismissing itself, then presenting another popup from inside its own presentPopup: the other
    // popup is shown and stays current.
    auto other = popup("other");
    auto host = popup("host");
    // The nested dismissal frees the slot, so the nested present succeeds. When host's
    // presentPopup then returns zero, the outer call must notice that host is no longer current
    // and leave the other popup in place, which is why it answers queued.
    host->onPresent = [&] {
        coordinator->dismissed(host);
        EXPECT_EQ(coordinator->present(other, Source::engagement), Result::presented);
    };
    EXPECT_EQ(coordinator->present(host, Source::app), Result::queued);
    EXPECT_EQ(coordinator->currentPopupSource(), Source::engagement);
    EXPECT_TRUE(coordinator->isShowing(other));
    coordinator->dismissed(other);

    // An observer that dismisses the popup it is told about: an ordinary dismissal, then idle.
    Journal local;
    // Reports the same popup from both callbacks. The second report comes when the popup is no
    // longer current or queued, so it has to be ignored; acting on it would announce a further
    // dismissal and come back here.
    struct Dismisser final : OrvaneContracts::PopupCoordinatorObserver {
        DefaultPopupCoordinator* coordinator;
        std::shared_ptr<OrvaneContracts::PresentablePopup> target;
        void didPresentPopup(Source) override { coordinator->dismissed(target); }
        void didDismissPopup(Source) override { coordinator->dismissed(target); } // a repeated report
        void didBecomeIdle() override { }
    };
    auto quick = popup("quick");
    auto dismisser = std::make_shared<Dismisser>();
    dismisser->coordinator = coordinator.get();
    dismisser->target = quick;
    coordinator->addObserver(dismisser);
    journal.clear();
    EXPECT_EQ(coordinator->present(quick, Source::app), Result::queued);
    EXPECT_EQ(journal, (Journal { "present quick", "didPresent App", "didDismiss App", "idle" }));
    // The one entry was made by host above. The quick popup was dismissed after its presentPopup
    // had returned, so it counts as shown and adds no entry.
    EXPECT_EQ(logger->count(PopupCoordinatorLogTexts::dismissedWhilePresenting), 1);
}

TEST_F(PopupCoordinatorTest, DismissalsOfQueuedPopupsAndIdleNotifications)
{
    auto current = popup("current");
    auto queued = popup("queued");
    coordinator->present(current, Source::app);
    coordinator->present(queued, Source::app);
    // The requeue flag has an effect for the current popup only; reporting a waiting one takes it
    // out of the queue.
    coordinator->dismissed(queued, true);
    EXPECT_EQ(logger->count(PopupCoordinatorLogTexts::dismissedWhileQueued), 1);
    EXPECT_EQ(coordinator->queueCount(), 0) << "not queued again";

    coordinator->dismissed(popup("stranger")); // neither current nor queued: nothing
    journal.clear();
    coordinator->dismissed(current);
    EXPECT_EQ(journal, (Journal { "didDismiss App", "idle" }));
}

TEST_F(PopupCoordinatorTest, CancelForceDismissAndTheShowingTests)
{
    auto current = popup("current");
    auto queued = popup("queued");
    coordinator->present(current, Source::consent);
    coordinator->present(queued, Source::engagement);
    coordinator->present(popup("engagement2"), Source::engagement);

    // The showing tests that take a source or a popup cover waiting requests as well as the
    // current one, so true does not mean on screen.
    EXPECT_TRUE(coordinator->isShowingPopup(Source::engagement));
    EXPECT_TRUE(coordinator->isShowingPopup(Source::consent));
    EXPECT_FALSE(coordinator->isShowingPopup(Source::alarm));
    EXPECT_TRUE(coordinator->isShowing(current));
    EXPECT_TRUE(coordinator->isShowing(queued));

    // Cancelling works on the queue alone. The current popup is reported as not found and stays
    // up; taking it down needs forceDismissCurrentVisiblePopup.
    EXPECT_EQ(coordinator->cancel(current), Cancel::notFound);
    EXPECT_EQ(coordinator->currentPopupSource(), Source::consent);
    EXPECT_EQ(coordinator->cancel(queued), Cancel::cancelled);
    EXPECT_EQ(coordinator->cancel(queued), Cancel::notFound);
    EXPECT_EQ(coordinator->cancel(Source::alarm), 0);
    // Two engagement popups were queued and one was cancelled by itself above, so the count of
    // removed requests is 1.
    EXPECT_EQ(coordinator->cancel(Source::engagement), 1);
    EXPECT_EQ(coordinator->cancel(Source::consent), 0) << "the current popup is not queued";

    journal.clear();
    // Dismissed means that the popup was asked to go. This popup has no onDismiss callback, so it
    // stays current until the report below.
    EXPECT_EQ(coordinator->forceDismissCurrentVisiblePopup(), Force::dismissed);
    EXPECT_EQ(journal, (Journal { "dismiss current" }));
    EXPECT_EQ(coordinator->currentPopupSource(), Source::consent) << "current until it reports back";
    coordinator->dismissed(current);
    EXPECT_EQ(coordinator->forceDismissCurrentVisiblePopup(), Force::nothingShowing);
    coordinator->present(std::make_shared<PlainPopup>(), Source::app);
    EXPECT_EQ(coordinator->forceDismissCurrentVisiblePopup(), Force::notDismissable);
}

TEST_F(PopupCoordinatorTest, BlockedSourcesQueuedBeforeTheBlockAreDroppedAtTheHead)
{
    auto current = popup("current");
    coordinator->present(current, Source::app);
    auto ad = popup("ad");
    auto ad2 = popup("ad2");
    auto review = popup("review");
    coordinator->present(ad, Source::advertisement);
    coordinator->present(ad2, Source::advertisement);
    coordinator->present(review, Source::reviewDialog);
    // Setting the block leaves queued requests alone for now; they are checked when their turn
    // comes. A single dismissal then has to pass over both ads and still reach the review popup,
    // and no observer hears of the ads.
    coordinator->setBlockAdvertisementPopups(true);
    journal.clear();
    coordinator->dismissed(current);
    EXPECT_EQ(journal, (Journal { "didDismiss App", "present review", "didPresent ReviewDialog" }));
    EXPECT_FALSE(coordinator->isShowing(ad));
    EXPECT_FALSE(coordinator->isShowing(ad2));
}

TEST_F(PopupCoordinatorTest, DelegatesHoldTheQueueAndThePollingTimerShowsItWhenTheyAllow)
{
    auto allowing = std::make_shared<FakeDelegate>("a", journal, true);
    auto refusing = std::make_shared<FakeDelegate>("b", journal, false);
    auto never = std::make_shared<FakeDelegate>("c", journal, true);
    coordinator->addDelegate(allowing);
    coordinator->addDelegate(refusing);
    coordinator->addDelegate(never);

    auto held = popup("held");
    // A refusing delegate is not the same as being busy. With nothing on screen a request that may
    // not wait is still accepted, and the polling timer retries it.
    EXPECT_EQ(coordinator->presentQueueable(held, Source::engagement, false), Result::queued);
    // The third delegate is missing from the journal because one refusal settles the question.
    EXPECT_EQ(journal, (Journal { "ask a Engagement", "ask b Engagement" }))
        << "table order, up to the refusal";
    EXPECT_TRUE(coordinator->isAppAllowsPopupsPollingTimerRunning());
    EXPECT_EQ(coordinator->present(popup("other"), Source::onboarding), Result::queued);
    EXPECT_EQ(logger->count(PopupCoordinatorLogTexts::appAllowsTimerStarted), 1) << "started once";

    clock.advanceSeconds(60); // a zero-interval request held by a delegate stays
    EXPECT_EQ(coordinator->queueCount(), 2);
    EXPECT_EQ(logger->count(PopupCoordinatorLogTexts::appAllowsTimerStopped), 0);

    refusing->allows = false;
    // With the refusing delegate gone the two that remain both allow, so the next tick one second
    // later can show the head of the queue. Engagement goes before onboarding.
    coordinator->removeDelegate(refusing);
    journal.clear();
    clock.advanceSeconds(1);
    EXPECT_EQ(logger->count(PopupCoordinatorLogTexts::appAllowsTimerStopped), 1);
    EXPECT_FALSE(coordinator->isAppAllowsPopupsPollingTimerRunning());
    EXPECT_EQ(coordinator->currentPopupSource(), Source::engagement);
    // Looks at the last entry alone, because the ticks also write delegate questions in front of
    // it and their number is not the point here.
    EXPECT_EQ(journal.back(), "didPresent Engagement");
}

TEST_F(PopupCoordinatorTest, AForeignAlertOnTopHoldsTheQueueUntilItGoes)
{
    auto root = showForeignAlert();
    // The coordinator has presented nothing yet. A foreign alert on top is enough to count as
    // showing a popup, and so a request that may not wait is rejected below, unlike one held by a
    // delegate.
    EXPECT_TRUE(coordinator->isShowingPopup());
    EXPECT_EQ(coordinator->presentQueueable(popup("now"), Source::app, false), Result::rejected);
    auto waiting = popup("waiting");
    EXPECT_EQ(coordinator->present(waiting, Source::app), Result::queued);
    EXPECT_EQ(coordinator->present(popup("second"), Source::app), Result::queued);
    // The second request finds the timer already running and does not start another.
    EXPECT_EQ(logger->count(PopupCoordinatorLogTexts::unknownAlertTimerStarted), 1);
    clock.advanceSeconds(3);
    EXPECT_FALSE(coordinator->currentPopupSource());

    // Nothing tells the coordinator that the alert has gone. It finds out at the next one-second
    // tick and then shows the popup that was queued first.
    root->dismiss(false);
    clock.advanceSeconds(1);
    EXPECT_EQ(logger->count(PopupCoordinatorLogTexts::unknownAlertTimerStopped), 1);
    EXPECT_FALSE(coordinator->isUnknownAlertDismissedPollingTimerRunning());
    EXPECT_TRUE(coordinator->isShowing(waiting));
    EXPECT_EQ(journal, (Journal { "present waiting", "didPresent App" }));
}

TEST_F(PopupCoordinatorTest, ExpiryFollowsTheDateSource)
{
    auto current = popup("current");
    // Keeps the screen occupied, so the requests below stay in the queue and can run out there.
    coordinator->present(current, Source::consent);

    auto tenSeconds = popup("ten");
    auto negative = popup("negative");
    auto notANumber = popup("nan");
    auto forever = popup("forever");
    coordinator->presentExpirationInterval(tenSeconds, Source::app, 10.0);
    coordinator->presentExpirationInterval(negative, Source::app, -5.0);
    coordinator->presentExpirationInterval(notANumber, Source::app, std::numeric_limits<double>::quiet_NaN());
    coordinator->present(forever, Source::app);

    // Negative and not-a-number intervals go at the first purge (their own present's).
    EXPECT_FALSE(coordinator->isShowing(negative));
    EXPECT_FALSE(coordinator->isShowing(notANumber));
    EXPECT_EQ(coordinator->queueCount(), 2);

    // Nine of ten seconds have passed, so the request is still counted. After one more second its
    // interval is used up, with the boundary itself counting as run out.
    clock.advanceSeconds(9);
    EXPECT_EQ(coordinator->queueCount(), 2);
    clock.advanceSeconds(1);
    // The showing tests do not purge; counting does.
    EXPECT_TRUE(coordinator->isShowing(tenSeconds));
    // Removes both the expired request and the one without an interval. Each popup can then be
    // requested afresh without being taken for a duplicate.
    coordinator->cancel(Source::app);
    coordinator->presentExpirationInterval(tenSeconds, Source::reviewDialog, 10.0);
    coordinator->present(forever, Source::app);
    clock.advanceSeconds(10);
    // This check has to come before queueCount. It still finds the expired request, whereas
    // counting purges it and leaves just the popup without an interval.
    EXPECT_TRUE(coordinator->isShowingPopup(Source::reviewDialog));
    EXPECT_EQ(coordinator->queueCount(), 1);
    EXPECT_FALSE(coordinator->isShowing(tenSeconds));
    journal.clear();
    coordinator->dismissed(current);
    EXPECT_EQ(journal, (Journal { "didDismiss Consent", "present forever", "didPresent App" }));
}

TEST_F(PopupCoordinatorTest, QueueableFalseWhenIdleIsPresentedOnAFrozenClock)
{
    // Queueable false acts as an interval of zero, and on a frozen clock zero seconds have passed
    // since the request. The purge must not treat it as run out before it has had its chance to be
    // shown.
    EXPECT_EQ(coordinator->presentQueueable(popup("now"), Source::app, false), Result::presented);
}

TEST_F(PopupCoordinatorTest, NonUrgentBlockLastsItsInterval)
{
    EXPECT_TRUE(coordinator->canShowNonUrgentPopups());
    coordinator->blockNonUrgentPopups(60);
    EXPECT_FALSE(coordinator->canShowNonUrgentPopups());
    // The block covers the time before its end and not the end itself: 59 seconds in it still
    // holds, and at 60 it is over. A block of zero seconds is therefore over as soon as it is set.
    clock.advanceSeconds(59);
    EXPECT_FALSE(coordinator->canShowNonUrgentPopups());
    clock.advanceSeconds(1);
    EXPECT_TRUE(coordinator->canShowNonUrgentPopups());
    coordinator->blockNonUrgentPopups(0);
    EXPECT_TRUE(coordinator->canShowNonUrgentPopups());
}

TEST_F(PopupCoordinatorTest, AReleasedCoordinatorsTimersStop)
{
    std::weak_ptr<DefaultPopupCoordinator> weak = coordinator;
    auto refusing = std::make_shared<FakeDelegate>("no", journal, false);
    coordinator->addDelegate(refusing);
    // The refusing delegate holds this request, which starts the first of the two timers.
    coordinator->present(popup("held"), Source::app);
    showForeignAlert();
    // Emptying the queue and asking again, now with the foreign alert up, starts the second timer
    // while the first is still running, as the assertions below require.
    coordinator->cancel(Source::app);
    coordinator->present(popup("waits"), Source::app);
    ASSERT_TRUE(coordinator->isAppAllowsPopupsPollingTimerRunning());
    ASSERT_TRUE(coordinator->isUnknownAlertDismissedPollingTimerRunning());
    // The fixture holds the last owner. Had a running timer kept a strong reference, the
    // coordinator would survive this line and go on asking the delegate.
    coordinator.reset();
    EXPECT_TRUE(weak.expired());
    journal.clear();
    clock.advanceSeconds(5);
    EXPECT_TRUE(journal.empty()) << "no tick reaches a delegate";
}

// The provider and the bridge, through the process-wide container (overridden per test).
class PopupCoordinatorServiceTest : public PopupCoordinatorTest {
protected:
    // Runs the body with a container in which the provider registered its own coordinator. That
    // one is not the fixture's coordinator member, and the fixture's observer is not attached to
    // it, so inside the body the journal gets entries from popups alone.
    template<class Body> void withCoordinatorRegistered(Body&& body)
    {
        QVFrameworkCoreLogic::withDependencies(
            [](auto& container) {
                DefaultPopupCoordinatorServiceProvider provider;
                container->register_(provider);
            },
            body);
    }
};

TEST_F(PopupCoordinatorServiceTest, TheProviderRegistersOneCoordinatorMadeOnFirstLookup)
{
    withCoordinatorRegistered([] {
        auto first = QVFrameworkCoreLogic::Services::default_()->get<OrvaneContracts::PopupCoordinator>();
        auto second = QVFrameworkCoreLogic::Services::default_()->get<OrvaneContracts::PopupCoordinator>();
        ASSERT_TRUE(first);
        // Pointer equality shows that both lookups share one coordinator, and with it one queue.
        EXPECT_EQ(first, second);
        EXPECT_TRUE(std::dynamic_pointer_cast<DefaultPopupCoordinator>(first));
    });
}

TEST_F(PopupCoordinatorServiceTest, TheBridgeForwardsRawValuesAndRefusesUnknownSources)
{
    withCoordinatorRegistered([&] {
        auto service = QVFrameworkCoreLogic::Services::default_()->get<OrvaneContracts::PopupCoordinator>();
        // The class is looked up by its runtime name, module prefix included, so renaming either
        // one breaks callers that use the string.
        auto object = Foundation::classFromString("QVFrameworkCoreUI.PopupCoordinatorBridge");
        ASSERT_TRUE(object);
        EXPECT_TRUE(std::dynamic_pointer_cast<PopupCoordinatorBridge>(object->createInstance()));

        // The bridge's functions are static and keep no coordinator of their own here. The value
        // is read back both from the service and from the bridge to show that they reach the same
        // object.
        PopupCoordinatorBridge::setBlockAdvertisementPopups(true);
        EXPECT_TRUE(service->blockAdvertisementPopups());
        EXPECT_TRUE(PopupCoordinatorBridge::blockAdvertisementPopups());
        PopupCoordinatorBridge::setBlockInAppMarketingPopups(true);
        EXPECT_TRUE(service->blockInAppMarketingPopups());

        auto current = popup("current");
        // The raw answers follow the present results: 1 is presented, 0 is rejected and 2 is
        // queued. Source 3 takes the screen, so the two requests from source 4 that may not wait
        // get 0, and source 5 with 30 seconds gets 2.
        EXPECT_EQ(PopupCoordinatorBridge::presentWithPopupQueueable(current, 3, true), 1);
        EXPECT_EQ(PopupCoordinatorBridge::presentWithPopupQueueable(popup("no"), 4, false), 0);
        EXPECT_EQ(PopupCoordinatorBridge::presentWithPopupExpirationInterval(popup("zero"), 4, 0), 0);
        auto waiting = popup("waiting");
        EXPECT_EQ(PopupCoordinatorBridge::presentWithPopupExpirationInterval(waiting, 5, 30), 2);
        EXPECT_EQ(PopupCoordinatorBridge::queueCount(), 1);
        EXPECT_TRUE(PopupCoordinatorBridge::isShowingPopup());
        EXPECT_TRUE(PopupCoordinatorBridge::isShowingPopupFrom(5));
        EXPECT_TRUE(PopupCoordinatorBridge::isShowingWithPopup(waiting));
        // Integers that match no source must not reach the coordinator as an enum value. They give
        // the answer a caller can already handle: rejected, nothing cancelled, or not showing.
        for (int unknown : { -1, 1, 2, 10 }) {
            SCOPED_TRACE(unknown);
            EXPECT_EQ(PopupCoordinatorBridge::presentWithPopupQueueable(popup("x"), unknown, true), 0);
            EXPECT_EQ(PopupCoordinatorBridge::presentWithPopupExpirationInterval(popup("y"), unknown, 5), 0);
            EXPECT_EQ(PopupCoordinatorBridge::cancelWithSource(unknown), 0);
            EXPECT_FALSE(PopupCoordinatorBridge::isShowingPopupFrom(unknown));
        }
        // Here 1 means not found, since the current popup cannot be cancelled. The 1 on the next
        // line is a count, the one waiting popup of source 5.
        EXPECT_EQ(PopupCoordinatorBridge::cancelWithPopup(current), 1);
        EXPECT_EQ(PopupCoordinatorBridge::cancelWithSource(5), 1);
        // 2 stands for dismissed and 0, further down, for nothing showing. The report in between
        // is needed because the popup does not report back by itself.
        EXPECT_EQ(PopupCoordinatorBridge::forceDismissCurrentVisiblePopup(), 2);
        PopupCoordinatorBridge::dismissedWithPopup(current, false);
        EXPECT_EQ(PopupCoordinatorBridge::forceDismissCurrentVisiblePopup(), 0);
        PopupCoordinatorBridge::blockNonUrgentPopupsFor(60);
        EXPECT_FALSE(PopupCoordinatorBridge::canShowNonUrgentPopups());
    });
}

// The override registers nothing, so the lookup inside the bridge ends the process. GoogleTest
// runs the statement in a child process and matches the text against its error output, and the
// DeathTest suffix makes it run such suites ahead of the others.
TEST(PopupCoordinatorBridgeDeathTest, ALookupWithoutARegisteredCoordinatorStops)
{
    EXPECT_DEATH(
        QVFrameworkCoreLogic::withDependencies([](auto&) {}, [] { PopupCoordinatorBridge::queueCount(); }),
        "Fatal error");
}

// An observer and a delegate that run a given call from inside their callbacks.
class CallingObserver final : public OrvaneContracts::PopupCoordinatorObserver {
public:
    void didPresentPopup(Source) override
    {
        // The callable is moved out of the member before it runs. It fires once even if it leads
        // back to this observer, and the temporary keeps it alive until the call ends.
        if (onPresent)
            std::exchange(onPresent, nullptr)();
    }
    void didDismissPopup(Source) override
    {
        if (onDismiss)
            std::exchange(onDismiss, nullptr)();
    }
    void didBecomeIdle() override { }
    std::function<void()> onPresent;
    std::function<void()> onDismiss;
};

// Reads allows after onAsk has run, so a callback can change the answer to the very question it is
// handling.
class CallingDelegate final : public OrvaneContracts::PopupCoordinatorDelegate {
public:
    bool popupCoordinator(OrvaneContracts::PopupCoordinator&, Source source) override
    {
        asked.push_back(source);
        if (onAsk)
            std::exchange(onAsk, nullptr)();
        return allows;
    }
    std::function<void()> onAsk;
    std::vector<Source> asked;
    bool allows = true;
};

TEST_F(PopupCoordinatorTest, AnOperationKeepsTheCoordinatorAliveWhenACallbackDropsItsLastOwner)
{
    struct Case {
        const char* name;
        // Arranges for `drop` to run inside a callback, then makes the call that reaches it.
        std::function<void(DefaultPopupCoordinator&, const std::function<void()>& drop)> run;
    };
    // Each case gets a plain reference, because holding a shared pointer would keep the
    // coordinator alive and defeat the check.
    const Case cases[] = {
        { "a popup in presentPopup",
            [&](DefaultPopupCoordinator& raw, const std::function<void()>& drop) {
                auto dropping = popup("dropping");
                dropping->onPresent = drop;
                // The owner goes while presentPopup is running, yet the call must still finish its
                // bookkeeping and return the right answer.
                EXPECT_EQ(raw.present(dropping, Source::app), Result::presented);
            } },
        { "a popup in dismissPopup, dismissing itself",
            [&](DefaultPopupCoordinator& raw, const std::function<void()>& drop) {
                auto dropping = popup("dropping");
                raw.present(dropping, Source::app);
                raw.present(popup("next"), Source::app);
                // The callback is stored in the popup itself, so capturing a shared pointer would
                // form a cycle and the popup would never be freed.
                std::weak_ptr<FakePopup> self = dropping;
                dropping->onDismiss = [&raw, self, drop] {
                    // Drops the owner first and then calls back through the reference. This is
                    // valid because the outer forceDismissCurrentVisiblePopup still keeps the
                    // coordinator alive, and the nested report even has a next popup to show.
                    drop();
                    raw.dismissed(self.lock());
                };
                EXPECT_EQ(raw.forceDismissCurrentVisiblePopup(), Force::dismissed);
            } },
        { "an observer told of a dismissal",
            [&](DefaultPopupCoordinator& raw, const std::function<void()>& drop) {
                auto shown = popup("shown");
                raw.present(shown, Source::app);
                // A waiting popup gives the coordinator work to do after the observers have been
                // told, at a point where its owner is already gone.
                raw.present(popup("next"), Source::app);
                auto dropping = std::make_shared<CallingObserver>();
                dropping->onDismiss = drop;
                raw.addObserver(dropping);
                raw.dismissed(shown);
            } },
        { "an observer told of a presentation",
            [&](DefaultPopupCoordinator& raw, const std::function<void()>& drop) {
                auto dropping = std::make_shared<CallingObserver>();
                dropping->onPresent = drop;
                raw.addObserver(dropping);
                EXPECT_EQ(raw.present(popup("shown"), Source::app), Result::presented);
            } },
        { "a delegate asked",
            [&](DefaultPopupCoordinator& raw, const std::function<void()>& drop) {
                auto dropping = std::make_shared<CallingDelegate>();
                dropping->onAsk = drop;
                raw.addDelegate(dropping);
                EXPECT_EQ(raw.present(popup("asked"), Source::app), Result::presented);
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A coordinator of its own with a single owner, so that resetting this variable really
        // drops the last outside reference.
        auto owned
            = DefaultPopupCoordinator::create(Testing::TestDateService::create(Foundation::Date(1000.0)));
        std::weak_ptr<DefaultPopupCoordinator> weak = owned;
        DefaultPopupCoordinator& raw = *owned;
        c.run(raw, [&owned] { owned.reset(); });
        EXPECT_EQ(owned, nullptr) << "the callback ran";
        // The hold taken for the operation must end with it. A reference left behind would pass
        // the checks inside the cases but keep the coordinator alive here.
        EXPECT_TRUE(weak.expired()) << "gone once the operation returned";
    }
}

TEST_F(PopupCoordinatorTest, ACallFromAnotherThreadIsReportedAndGoesOn)
{
    Testing::MainActorReports reports;
    auto worker = popup("worker");
    // Both start with values the worker should not produce, so an unexecuted call cannot pass as a
    // good answer.
    Result answer = Result::rejected;
    int waiting = -1;
    // Set after the two results are written. The main thread waits for this flag and then joins,
    // so its reads of them do not race with the worker.
    std::atomic<bool> done { false };
    // The foreign-alert check asks the main thread: it keeps running its loop meanwhile (waiting for
    // the worker instead would never end).
    std::thread thread([&] {
        answer = coordinator->present(worker, Source::app);
        waiting = coordinator->queueCount();
        done = true;
    });
    EXPECT_TRUE(Dispatch::MainLoop::runUntil([&] { return done.load(); }));
    thread.join();
    EXPECT_EQ(answer, Result::presented) << "it goes on";
    EXPECT_EQ(waiting, 0);
    EXPECT_EQ(journal, (Journal { "present worker", "didPresent App" }));
    // The worker makes two calls, present and queueCount, so at least two reports are due; an
    // operation may report more than once. The next check makes sure that none came from
    // elsewhere.
    EXPECT_GE(reports.count("QVFrameworkCoreUI/PopupCoordinator"), 2U) << "each operation reports";
    EXPECT_EQ(reports.count(), reports.count("QVFrameworkCoreUI/PopupCoordinator"));
    reports.clear();
    coordinator->dismissed(worker);
    EXPECT_EQ(reports.count(), 0U) << "nothing on the main thread";
}

TEST_F(PopupCoordinatorTest, ARequestThatRanOutButWasNotPurgedIsNoBarToANewOne)
{
    struct Case {
        const char* name;
        bool busy; // a popup on screen, else a delegate that refuses until the second request
        Result second;
    };
    const Case cases[] = {
        { "behind a popup on screen", true, Result::queued },
        { "held by a delegate", false, Result::presented },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Hides the fixture's coordinator on purpose: each case starts with an empty queue, its
        // own delegate and no observer.
        auto coordinator
            = DefaultPopupCoordinator::create(Testing::TestDateService::create(Foundation::Date(1000.0)));
        auto delegate = std::make_shared<CallingDelegate>();
        // When a popup is on screen the delegate allows, so the screen alone holds the queue. In
        // the other case the refusing delegate is what holds it.
        delegate->allows = c.busy;
        coordinator->addDelegate(delegate);
        auto current = popup("current");
        if (c.busy)
            coordinator->present(current, Source::consent);
        auto again = popup("again");
        EXPECT_EQ(coordinator->presentExpirationInterval(again, Source::app, 10.0), Result::queued);
        clock.advanceSeconds(10); // run out; nothing has purged it yet
        delegate->allows = true;
        // The first request has used up its 10 seconds but still sits in the queue. It has to be
        // purged before the check for duplicates, or the same popup would be rejected and then
        // shown by neither request.
        EXPECT_EQ(coordinator->presentExpirationInterval(again, Source::app, 10.0), c.second);
        EXPECT_TRUE(coordinator->isShowing(again));
        if (c.busy) {
            EXPECT_EQ(coordinator->queueCount(), 1);
            coordinator->dismissed(current);
        }
        EXPECT_EQ(coordinator->currentPopupSource(), Source::app) << "the popup is not lost";
    }
}

TEST_F(PopupCoordinatorTest, TheHeadIsTakenAgainAfterADelegateChangedTheQueue)
{
    auto late = popup("late");
    auto urgent = popup("urgent");
    // Set while the nested present runs, so the delegate can tell the nested question from the
    // outer one.
    bool asking = false;
    // While it is asked about the first head, it queues a popup of a higher priority (and refuses
    // the nested question about it, as it is busy).
    struct Reentrant final : OrvaneContracts::PopupCoordinatorDelegate {
        std::function<bool(Source)> answer;
        bool popupCoordinator(OrvaneContracts::PopupCoordinator&, Source source) override
        {
            return answer(source);
        }
    };
    auto reentrant = std::make_shared<Reentrant>();
    bool queuedUrgent = false;
    reentrant->answer = [&](Source source) {
        journal.push_back("ask " + std::string(description(source)));
        // Refusing the nested question leaves urgent in the queue, so the queue has changed by the
        // time the outer question is answered.
        if (asking)
            return false;
        if (!queuedUrgent) {
            queuedUrgent = true;
            asking = true;
            EXPECT_EQ(coordinator->present(urgent, Source::consent), Result::queued);
            asking = false;
        }
        return true;
    };
    coordinator->addDelegate(reentrant);
    // The delegate allows engagement, but by then urgent heads the queue. That answer must not be
    // used for another popup, so the head is read again and consent is asked about a second time.
    // The outer call answers queued because late is still waiting.
    EXPECT_EQ(coordinator->present(late, Source::engagement), Result::queued);
    EXPECT_EQ(journal,
        (Journal { "ask Engagement", "ask Consent", "ask Consent", "present urgent", "didPresent Consent" }));
    EXPECT_EQ(coordinator->currentPopupSource(), Source::consent) << "the higher priority first";
    EXPECT_TRUE(coordinator->isShowing(late));
    EXPECT_EQ(coordinator->queueCount(), 1);
    journal.clear();
    coordinator->dismissed(urgent);
    EXPECT_EQ(journal,
        (Journal { "didDismiss Consent", "ask Engagement", "present late", "didPresent Engagement" }));
}

TEST_F(PopupCoordinatorTest, ANonUrgentBlockOfNotANumberOrANegativeDurationBlocksNothing)
{
    for (double seconds :
        { std::numeric_limits<double>::quiet_NaN(), -1.0, -std::numeric_limits<double>::infinity() }) {
        SCOPED_TRACE(seconds);
        // Sets a valid block first in every round, so the checks below pass only if the odd
        // duration replaces it and is not simply ignored.
        coordinator->blockNonUrgentPopups(60);
        ASSERT_FALSE(coordinator->canShowNonUrgentPopups());
        coordinator->blockNonUrgentPopups(seconds);
        EXPECT_TRUE(coordinator->canShowNonUrgentPopups()) << "and the earlier block ends";
        // An hour later nothing may have come into force either. Comparisons with not-a-number are
        // all false, so storing such an end date could give an answer that no passing of time
        // would change.
        clock.advanceSeconds(3600);
        EXPECT_TRUE(coordinator->canShowNonUrgentPopups());
    }
}

TEST_F(PopupCoordinatorTest, APreemptedPopupWithAnIntervalIsShownAgainAnHourLater)
{
    struct Case {
        bool preempted; // requeued by its own dismissal, else queued behind the alarm from the start
        bool shownAgain;
    };
    // The two rounds differ in whether the popup had been on screen before the alarm. In the first
    // its 5 seconds no longer count once it is requeued, so it returns after 3600 seconds. In the
    // second they run while it waits, so it is purged and the coordinator goes idle.
    for (const auto& c : { Case { true, true }, Case { false, false } }) {
        SCOPED_TRACE(c.preempted ? "preempted and requeued" : "only waiting");
        auto consent = popup("consent");
        auto alarm = popup("alarm");
        if (c.preempted) {
            // Reports back with the requeue flag inside dismissPopup, so the alarm is on screen
            // before its present call returns.
            consent->onDismiss = [&] { coordinator->dismissed(consent, true); };
            EXPECT_EQ(
                coordinator->presentExpirationInterval(consent, Source::consent, 5.0), Result::presented);
            EXPECT_EQ(coordinator->present(alarm, Source::alarm), Result::presented);
        } else {
            EXPECT_EQ(coordinator->present(alarm, Source::alarm), Result::presented);
            EXPECT_EQ(coordinator->presentExpirationInterval(consent, Source::consent, 5.0), Result::queued);
        }
        EXPECT_EQ(coordinator->currentPopupSource(), Source::alarm);
        clock.advanceSeconds(3600);
        journal.clear();
        coordinator->dismissed(alarm);
        if (c.shownAgain) {
            EXPECT_EQ(journal, (Journal { "didDismiss Alarm", "present consent", "didPresent Consent" }));
            coordinator->dismissed(consent);
        } else {
            EXPECT_EQ(journal, (Journal { "didDismiss Alarm", "idle" })) << "its 5 s ran out";
        }
        EXPECT_FALSE(coordinator->isShowingPopup());
    }
}
