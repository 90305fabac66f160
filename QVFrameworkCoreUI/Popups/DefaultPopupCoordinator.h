#pragma once

#include "OrvaneContracts/Popup/DismissablePopup.h"
#include "OrvaneContracts/Popup/PopupCoordinator.h"
#include "Platform/Foundation/Dates/Date.h"
#include "Platform/Foundation/Runtime/Timer.h"
#include "QVFrameworkCoreLogic/Dates/DateService.h"
#include "QVFrameworkCoreLogic/Dispatch/WeakHashTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace QVFrameworkCoreUI {

// What the coordinator writes to the UI module's logger (at debug level, without a category).
namespace PopupCoordinatorLogTexts {
inline constexpr std::string_view dismissedWhileQueued
    = "PopupCoordinator: a popup that is not yet shown is being "
      "dismissed. it will be removed from the queue instead.";
inline constexpr std::string_view dismissedWhilePresenting
    = "PopupCoordinator: a popup that is not yet shown is being dismissed. it will be flagged as failed.";
inline constexpr std::string_view unknownAlertTimerStarted
    = "PopupCoordinator: an unknown alert is blocking the "
      "popup conductor queue. will start a polling timer to "
      "check status.";
inline constexpr std::string_view unknownAlertTimerStopped
    = "PopupCoordinator: unknown alert polling timer has stopped.";
inline constexpr std::string_view appAllowsTimerStarted
    = "PopupCoordinator: the app is blocking popups (throught "
      "the delegate). will start a polling timer to check "
      "status.";
inline constexpr std::string_view appAllowsTimerStopped
    = "PopupCoordinator: app popup blocking polling timer has stopped.";
} // namespace PopupCoordinatorLogTexts

// The application's one arbiter of popups: one on screen at a time, the others queued by their
// source's priority (first in, first out within a source), an alarm pushing a non-urgent popup
// aside, the queue held while an alert the coordinator did not show is on top or while a delegate
// refuses, observers told what comes and goes.
//
// Main-thread code: each operation called from another thread reports the call (the main-thread
// report, file text "QVFrameworkCoreUI/PopupCoordinator") and goes on there, popups included. The
// state, the queue included, is main-thread only and has no lock: a call from another thread is
// reported, not made safe, so it must not overlap the main thread's use of the coordinator. The
// foreign-alert check (whether an alert it did not show is on top, asked before a popup is shown
// and by the showing test isShowingPopup()) reads the window synchronously on the main thread:
// such a call must never come from a thread the main thread is waiting for, or both wait for ever.
//
// Every outward call (presentPopup, dismissPopup, delegates, observers) may call back into the
// coordinator: no iterator or reference into the queue is held across one, and the delegate and
// observer tables are walked over snapshots. Each operation keeps the coordinator alive until it
// returns, so a popup, delegate or observer may drop the coordinator's last owner inside a call.
// A delegate that changes the queue while it is asked does not get a stale head shown: the head is
// taken again after its answer.
class DefaultPopupCoordinator final : public OrvaneContracts::PopupCoordinator,
                                      public std::enable_shared_from_this<DefaultPopupCoordinator> {
public:
    using Source = OrvaneContracts::PopupCoordinatorSource;
    using PresentResult = OrvaneContracts::PopupCoordinatorPresentResult;
    using CancelResult = OrvaneContracts::PopupCoordinatorCancelResult;
    using ForceDismissResult = OrvaneContracts::PopupCoordinatorForceDismissResult;
    using Popup = std::shared_ptr<OrvaneContracts::PresentablePopup>;

    // One request.
    struct PresentablePopupDetails {
        Popup popup;
        Source source;
        Foundation::Date requestDate;
        // None: waits without limit.
        std::optional<double> expirationInterval;
        // Put back by its own dismissal with requeue: never expires, so a preempted popup is not lost.
        bool requeued = false;

        // Whether the request has run out at `now`: a positive interval once that much time has
        // passed since the request; a negative or not-a-number interval at once; zero never.
        bool hasExpired(Foundation::Date now) const;
    };

    // The waiting requests, ordered by ascending raw value of their source; stable within a source.
    class Queue {
    public:
        std::vector<PresentablePopupDetails> items;

        void purgeExpired(Foundation::Date now);
        // Appends, then sorts stably by source.
        void enqueue(PresentablePopupDetails details);
        // Removes every request of this popup (by identity); whether any was removed.
        bool remove(const OrvaneContracts::PresentablePopup* popup);
        // Removes every request of this source; how many were removed.
        int remove(Source source);
        bool contains(const OrvaneContracts::PresentablePopup* popup) const;
        bool contains(Source source) const;
    };

    // `dateService` gives the current date of request times, expiry and the non-urgent block; none:
    // the system's date.
    static std::shared_ptr<DefaultPopupCoordinator> create(
        std::shared_ptr<QVFrameworkCoreLogic::DateService> dateService = nullptr);
    // Invalidates the polling timers, so that none keeps firing for a coordinator that is gone.
    ~DefaultPopupCoordinator() override;
    DefaultPopupCoordinator(const DefaultPopupCoordinator&) = delete;
    DefaultPopupCoordinator& operator=(const DefaultPopupCoordinator&) = delete;

    std::optional<Source> currentPopupSource() const override;
    bool blockAdvertisementPopups() const override;
    void setBlockAdvertisementPopups(bool block) override;
    bool blockInAppMarketingPopups() const override;
    void setBlockInAppMarketingPopups(bool block) override;
    int queueCount() override;
    bool canShowNonUrgentPopups() const override;
    bool isShowingPopup() override;
    void addDelegate(const std::shared_ptr<OrvaneContracts::PopupCoordinatorDelegate>& delegate) override;
    void removeDelegate(const std::shared_ptr<OrvaneContracts::PopupCoordinatorDelegate>& delegate) override;
    void addObserver(const std::shared_ptr<OrvaneContracts::PopupCoordinatorObserver>& observer) override;
    void removeObserver(const std::shared_ptr<OrvaneContracts::PopupCoordinatorObserver>& observer) override;
    PresentResult presentQueueable(const Popup& popup, Source source, bool queueable) override;
    // A request of the same popup that has run out but was not purged yet does not count: the new
    // request is answered queued or presented as for a popup not yet seen.
    PresentResult presentExpirationInterval(
        const Popup& popup, Source source, std::optional<double> expirationInterval) override;
    CancelResult cancel(const Popup& popup) override;
    int cancel(Source source) override;
    using PopupCoordinator::dismissed;
    void dismissed(const Popup& popup, bool requeue) override;
    bool isShowingPopup(Source source) override;
    bool isShowing(const Popup& popup) override;
    ForceDismissResult forceDismissCurrentVisiblePopup() override;
    // Blocks non-urgent popups until `seconds` from now; 0, a negative duration or not a number
    // blocks nothing (and ends an earlier block).
    void blockNonUrgentPopups(double seconds) override;

    // Whether each polling timer is running (for tests and diagnostics).
    bool isUnknownAlertDismissedPollingTimerRunning() const
    {
        return m_unknownAlertDismissedPollingTimer != nullptr;
    }
    bool isAppAllowsPopupsPollingTimerRunning() const { return m_appAllowsPopupsPollingTimer != nullptr; }

private:
    explicit DefaultPopupCoordinator(std::shared_ptr<QVFrameworkCoreLogic::DateService> dateService);

    // The main-thread report of a call from elsewhere (made at the operation's line), and a strong
    // reference that keeps this object alive until the operation returns.
    std::shared_ptr<const DefaultPopupCoordinator> enter(std::int64_t line = __builtin_LINE()) const;
    PresentResult request(const Popup& popup, Source source, std::optional<double> expirationInterval);
    int waitingCount();
    bool isBusy();
    // Whether the request is still the first one waiting.
    bool isHead(const PresentablePopupDetails& details) const;
    Foundation::Date now() const;
    // True when every live delegate allows the source (asked in table order up to the first refusal).
    bool delegatesAllow(Source source);
    bool showNextPopup();
    void preemptCurrentPopup(Source source);
    // False when the shared container has no Application registered.
    bool isUnknownAlertShowing() const;
    void startUnknownAlertDismissedPollingTimer();
    void stopUnknownAlertDismissedPollingTimer();
    void startAppAllowsPopupsPollingTimer();
    void stopAppAllowsPopupsPollingTimer();
    void unknownAlertTick();
    void appAllowsTick();
    template<class Call> void tellObservers(Call&& call);

    const std::shared_ptr<QVFrameworkCoreLogic::DateService> m_dateService;
    bool m_blockAdvertisementPopups = false;
    bool m_blockInAppMarketingPopups = false;
    std::optional<PresentablePopupDetails> m_currentPopupDetails;
    bool m_isPresentingCurrentPopup = false;
    // Numbers each presentation, to tell this call's popup from one a nested call put in its place.
    std::uint64_t m_presentationCount = 0;
    std::uint64_t m_currentPresentation = 0;
    Queue m_queue;
    std::shared_ptr<Foundation::Timer> m_unknownAlertDismissedPollingTimer;
    std::shared_ptr<Foundation::Timer> m_appAllowsPopupsPollingTimer;
    std::optional<Foundation::Date> m_blockNonUrgentPopupsTillDate;
    QVFrameworkCoreLogic::WeakHashTable<OrvaneContracts::PopupCoordinatorDelegate> m_delegates;
    QVFrameworkCoreLogic::WeakHashTable<OrvaneContracts::PopupCoordinatorObserver> m_observers;
};

} // namespace QVFrameworkCoreUI
