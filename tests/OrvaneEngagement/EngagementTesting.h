/*
 * Test doubles for the engagement code's collaborators. The recorders note their calls in one
 * shared Sequence, which also merges in the SDK's class-level journal, so a test can assert a
 * single order across several objects. A test makes a Sequence, passes it to the recorders by
 * shared_ptr, runs the code and reads events(). Sequence keeps an index into the process-wide
 * journal, while EngagementStateGuard resets the SDK when it is made and when it goes, so a test
 * that uses both should create the guard first.
 */
#pragma once

#include "OrvaneContracts/Popup/PopupCoordinator.h"
#include "OrvaneEngagement/Location/CleverTapLocationObservable.h"
#include "OrvaneEngagement/Logging/OrvaneLoggersOE.h"
#include "OrvaneEngagement/Proxies/CleverTapProxy.h"
#include "OrvaneEngagement/Proxies/UserNotificationCenterProxy.h"
#include "Platform/Combine/PassthroughSubject.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Vendor/CleverTapSDK/CleverTap.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace EngagementTesting {

// One ordered list of what every recorder below was asked, and of the SDK's class-level calls as its
// journal has them ("CleverTap.setDebugLevel: -1"), merged in the order they happened.
class Sequence {
public:
    // Starting at the journal's current size leaves out earlier calls: with 3 entries already
    // there, the first one merged is index 3. If the journal were emptied later, new entries would
    // be skipped until it grew past the old index.
    Sequence()
        : m_journalSeen(CleverTapSDK::CleverTap::journal().size())
    { }

    void note(std::string event)
    {
        std::lock_guard lock(m_mutex);
        // Merging first keeps the order true: SDK calls journaled since the last note happened
        // before this event, and pushing the event first would list them after it.
        syncLocked();
        m_events.push_back(std::move(event));
    }
    std::vector<std::string> events()
    {
        std::lock_guard lock(m_mutex);
        // Picks up SDK calls made after the last note, which would otherwise be missing from the
        // end of the list.
        syncLocked();
        return m_events;
    }

private:
    // The caller must hold m_mutex. Locking it here as well would be wrong, because std::mutex is
    // not recursive and both callers already own it.
    void syncLocked()
    {
        auto journal = CleverTapSDK::CleverTap::journal();
        for (; m_journalSeen < journal.size(); ++m_journalSeen) {
            const auto& entry = journal[m_journalSeen];
            std::string text = "CleverTap." + entry.operation;
            // Only this operation carries its argument into the text; the others appear by name
            // alone. dump() writes the value as JSON, so the number -1 gives
            // "CleverTap.setDebugLevel: -1".
            if (entry.operation == "setDebugLevel:")
                text += " " + entry.arguments.at("level").dump();
            m_events.push_back(std::move(text));
        }
    }

    std::mutex m_mutex;
    // Index of the next journal entry to merge, so each entry is added once however often events()
    // is called.
    std::size_t m_journalSeen;
    std::vector<std::string> m_events;
};

// An SDK instance that records each call (with whether it ran on the main thread, for locations).
class RecordingCleverTap final : public OrvaneEngagement::CleverTapProxy {
public:
    explicit RecordingCleverTap(std::shared_ptr<Sequence> sequence)
        : m_sequence(std::move(sequence))
    { }

    void setInAppNotificationDelegate(
        const std::shared_ptr<CleverTapSDK::CleverTapInAppNotificationDelegate>& d) override
    {
        inAppDelegate = d;
        m_sequence->note("setInAppNotificationDelegate");
    }
    void setPushNotificationDelegate(
        const std::shared_ptr<CleverTapSDK::CleverTapPushNotificationDelegate>& d) override
    {
        pushDelegate = d;
        m_sequence->note("setPushNotificationDelegate");
    }
    // The event's parameters are dropped, so a test can check its name and position but not its
    // payload.
    void recordEvent(const std::string& event, const Dictionary&) override
    {
        m_sequence->note("recordEvent " + event);
    }
    void suspendInAppNotifications() override { m_sequence->note("suspendInAppNotifications"); }
    void resumeInAppNotifications() override { m_sequence->note("resumeInAppNotifications"); }
    // With the constant false, the code under test takes its path for notifications that are not
    // CleverTap's.
    bool isCleverTapNotification(const Foundation::JSONObject&) override
    {
        m_sequence->note("isCleverTapNotification");
        return false;
    }
    void setPushToken(const Foundation::Data&) override { m_sequence->note("setPushToken"); }
    std::optional<std::any> profileGet(const std::string& key) override
    {
        m_sequence->note("profileGet " + key);
        return std::nullopt;
    }
    void onUserLogin(const Dictionary&) override { m_sequence->note("onUserLogin"); }
    void setLocation(CoreLocation::LocationCoordinate2D location) override
    {
        {
            // The inner scope releases this lock before note() takes the Sequence's own mutex, so
            // the two are not held together.
            std::lock_guard lock(m_mutex);
            m_locations.push_back(location);
            // Sticky: a single location set off the main thread makes this false for good. It is
            // also true when no location has arrived, so a test should check locations() as well.
            m_locationsOnMain = m_locationsOnMain && Dispatch::MainLoop::isMainThread();
        }
        m_sequence->note("setLocation");
    }
    void enableDeviceNetworkInfoReporting(bool enabled) override
    {
        m_sequence->note(std::string("enableDeviceNetworkInfoReporting ") + (enabled ? "true" : "false"));
    }
    void profilePush(const Dictionary&) override { m_sequence->note("profilePush"); }

    std::vector<CoreLocation::LocationCoordinate2D> locations() const
    {
        std::lock_guard lock(m_mutex);
        return m_locations;
    }
    bool locationsOnMain() const
    {
        std::lock_guard lock(m_mutex);
        return m_locationsOnMain;
    }

    // Weak, so the recorder does not keep a delegate alive. Once its owner lets go, lock() gives
    // null, which lets a test see whether the code under test holds on to its delegate.
    std::weak_ptr<CleverTapSDK::CleverTapInAppNotificationDelegate> inAppDelegate;
    std::weak_ptr<CleverTapSDK::CleverTapPushNotificationDelegate> pushDelegate;

private:
    std::shared_ptr<Sequence> m_sequence;
    // Guards the two location fields; mutable so that the const getters can lock it.
    mutable std::mutex m_mutex;
    std::vector<CoreLocation::LocationCoordinate2D> m_locations;
    bool m_locationsOnMain = true;
};

// Keeps the categories from the latest call, replacing earlier ones, and notes that the call
// happened.
class RecordingCenter final : public OrvaneEngagement::UserNotificationCenterProxy {
public:
    explicit RecordingCenter(std::shared_ptr<Sequence> sequence)
        : m_sequence(std::move(sequence))
    { }
    void setNotificationCategories(Categories given) override
    {
        categories = std::move(given);
        m_sequence->note("setNotificationCategories");
    }
    Categories categories;

private:
    std::shared_ptr<Sequence> m_sequence;
};

// A popup coordinator that only records its observers (weakly, as the contract says).
class RecordingCoordinator final : public OrvaneContracts::PopupCoordinator {
public:
    explicit RecordingCoordinator(std::shared_ptr<Sequence> sequence)
        : m_sequence(std::move(sequence))
    { }

    // The answers describe an idle coordinator: no source, an empty queue, nothing showing,
    // non-urgent popups allowed. The setters store nothing, so setBlockAdvertisementPopups(true)
    // still leaves blockAdvertisementPopups() at false.
    std::optional<OrvaneContracts::PopupCoordinatorSource> currentPopupSource() const override { return {}; }
    bool blockAdvertisementPopups() const override { return false; }
    void setBlockAdvertisementPopups(bool) override { }
    bool blockInAppMarketingPopups() const override { return false; }
    void setBlockInAppMarketingPopups(bool) override { }
    int queueCount() override { return 0; }
    bool canShowNonUrgentPopups() const override { return true; }
    bool isShowingPopup() override { return false; }
    void addDelegate(const std::shared_ptr<OrvaneContracts::PopupCoordinatorDelegate>&) override { }
    void removeDelegate(const std::shared_ptr<OrvaneContracts::PopupCoordinatorDelegate>&) override { }
    void addObserver(const std::shared_ptr<OrvaneContracts::PopupCoordinatorObserver>& observer) override
    {
        // Appends without looking for duplicates, and removeObserver leaves the list alone, so the
        // size counts the add calls: adding one observer twice gives 2.
        observers.push_back(observer);
        m_sequence->note("PopupCoordinator.addObserver");
    }
    void removeObserver(const std::shared_ptr<OrvaneContracts::PopupCoordinatorObserver>&) override { }
    // Both present calls reject the popup without keeping it, which agrees with a queue count of 0
    // and with cancel finding nothing.
    OrvaneContracts::PopupCoordinatorPresentResult presentQueueable(
        const std::shared_ptr<OrvaneContracts::PresentablePopup>&, OrvaneContracts::PopupCoordinatorSource,
        bool) override
    {
        return OrvaneContracts::PopupCoordinatorPresentResult::rejected;
    }
    OrvaneContracts::PopupCoordinatorPresentResult presentExpirationInterval(
        const std::shared_ptr<OrvaneContracts::PresentablePopup>&, OrvaneContracts::PopupCoordinatorSource,
        std::optional<double>) override
    {
        return OrvaneContracts::PopupCoordinatorPresentResult::rejected;
    }
    OrvaneContracts::PopupCoordinatorCancelResult cancel(
        const std::shared_ptr<OrvaneContracts::PresentablePopup>&) override
    {
        return OrvaneContracts::PopupCoordinatorCancelResult::notFound;
    }
    int cancel(OrvaneContracts::PopupCoordinatorSource) override { return 0; }
    void dismissed(const std::shared_ptr<OrvaneContracts::PresentablePopup>&, bool) override { }
    bool isShowingPopup(OrvaneContracts::PopupCoordinatorSource) override { return false; }
    bool isShowing(const std::shared_ptr<OrvaneContracts::PresentablePopup>&) override { return false; }
    OrvaneContracts::PopupCoordinatorForceDismissResult forceDismissCurrentVisiblePopup() override
    {
        return OrvaneContracts::PopupCoordinatorForceDismissResult::nothingShowing;
    }
    void blockNonUrgentPopups(double) override { }

    // Entries can expire while they stay in the list, so lock each one and check it before use.
    std::vector<std::weak_ptr<OrvaneContracts::PopupCoordinatorObserver>> observers;

private:
    std::shared_ptr<Sequence> m_sequence;
};

// A location source that never publishes.
class SilentLocationObserver final : public OrvaneEngagement::CleverTapLocationObservable {
public:
    void startObserving() override { }
    // Each call wraps the same subject. Nothing here sends to it, so subscribers can attach but
    // receive no coordinate.
    CoordinatePublisher coordinatePublisher() const override
    {
        return Combine::eraseToAnyPublisher(m_subject);
    }

private:
    const std::shared_ptr<Combine::PassthroughSubject<CoreLocation::LocationCoordinate2D, Combine::Never>>
        m_subject = Combine::PassthroughSubject<CoreLocation::LocationCoordinate2D, Combine::Never>::create();
};

// Puts the engagement logger's switch and level back (they are the process's) and the SDK stand-in's
// state with them.
class EngagementStateGuard {
public:
    // The initialisers run before the body, so the logger's settings are saved and m_recording
    // exists by the time the SDK is reset.
    EngagementStateGuard()
        : m_enabled(QVFrameworkCoreLogic::OrvaneLoggers::OE()->isEnabled())
        , m_level(QVFrameworkCoreLogic::OrvaneLoggers::OE()->logLevel())
    {
        CleverTapSDK::CleverTap::reset();
    }
    // The body runs before the members are destroyed, so this reset happens while m_recording is
    // still alive. A test may change the logger freely: if the level was error and the test set
    // another, error is back afterwards.
    ~EngagementStateGuard()
    {
        QVFrameworkCoreLogic::OrvaneLoggers::OE()->setIsEnabled(m_enabled);
        QVFrameworkCoreLogic::OrvaneLoggers::OE()->setLogLevel(m_level);
        CleverTapSDK::CleverTap::reset();
    }
    // A copy would restore the logger and reset the SDK a second time, possibly in the middle of
    // another test.
    EngagementStateGuard(const EngagementStateGuard&) = delete;
    EngagementStateGuard& operator=(const EngagementStateGuard&) = delete;

private:
    bool m_enabled;
    QVFrameworkCoreLogic::OrvaneLogLevel m_level;
    CleverTapSDK::CleverTapRecording m_recording;
};

} // namespace EngagementTesting
