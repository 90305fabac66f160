/*
 * Arbitrates popups: a request enters a queue ordered by source, and showNextPopup moves the head
 * into the single current slot once no foreign alert is on top, its source is not blocked and the
 * delegates agree. A popup leaves the slot through dismissed, which tells the observers and runs
 * the queue again. While an alert or a delegate holds the queue, a repeating timer retries until
 * the obstacle is gone. Popups, delegates and observers may call back in, so the slot and the
 * queue are read again after such calls. Expired requests are dropped when the queue is next
 * examined, not at the moment they run out.
 */
#include "QVFrameworkCoreUI/Popups/DefaultPopupCoordinator.h"

#include "OrvaneContracts/Services/Application.h"
#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/UIKit/Presentation/AlertController.h"
#include "QVFrameworkCoreLogic/Dispatch/DispatchTools.h"
#include "QVFrameworkCoreLogic/Services/Services.h"
#include "QVFrameworkCoreUI/Logging/OrvaneLoggersCU.h"
#include "QVFrameworkCoreUI/Views/UIViewTools.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace QVFrameworkCoreUI {

namespace {

// The file text of the coordinator's main-thread reports (delegate questions, observer calls).
constexpr std::string_view defaultPopupCoordinatorFileText = "QVFrameworkCoreUI/PopupCoordinator";
// In seconds, for both timers: a held queue resumes up to about one second after its obstacle has
// gone.
constexpr double pollingInterval = 1.0;

void logDebug(std::string_view text)
{
    OrvaneLoggers::CU()->debug(std::nullopt, text);
}

// Asked when a request comes in and again when it reaches the head, so a switch turned on
// meanwhile also stops requests that were already waiting. Sources other than these two are not
// blocked here.
bool isBlocked(const DefaultPopupCoordinator& coordinator, OrvaneContracts::PopupCoordinatorSource source)
{
    using Source = OrvaneContracts::PopupCoordinatorSource;
    return (source == Source::advertisement && coordinator.blockAdvertisementPopups())
        || (source == Source::inAppMarketing && coordinator.blockInAppMarketingPopups());
}

} // namespace

bool DefaultPopupCoordinator::PresentablePopupDetails::hasExpired(Foundation::Date now) const
{
    if (!expirationInterval || requeued)
        return false;
    double interval = *expirationInterval;
    // Every comparison with not-a-number is false, so without this test such a request would pass
    // the last line as never expired. A negative interval is settled here too, whatever the clock
    // has done since the request.
    if (std::isnan(interval) || interval < 0)
        return true;
    // Zero means "now or never": it is refused when the coordinator is busy, and once accepted it
    // is never dropped (on a frozen clock it would otherwise go in the very call that accepted it).
    if (interval == 0)
        return false;
    // The limit itself counts as expired: with an interval of 5, a request made at 100 still waits
    // at 104.9 and is gone at 105.
    return now.timeIntervalSince(requestDate) >= interval;
}

void DefaultPopupCoordinator::Queue::purgeExpired(Foundation::Date now)
{
    // Survivors keep their relative order, so no new sort is needed. The vector is replaced, which
    // invalidates any reference or iterator into items held across this call.
    std::vector<PresentablePopupDetails> kept;
    kept.reserve(items.size());
    for (auto& item : items) {
        if (!item.hasExpired(now))
            kept.push_back(std::move(item));
    }
    items = std::move(kept);
}

void DefaultPopupCoordinator::Queue::enqueue(PresentablePopupDetails details)
{
    items.push_back(std::move(details));
    // The lower raw value goes first and equal ones keep their arrival order: with 1, 3, 3
    // waiting, a new 1 lands second. A requeued popup likewise goes behind the requests of its
    // source that are already waiting.
    std::stable_sort(items.begin(), items.end(),
        [](const auto& a, const auto& b) { return Swift::rawValue(a.source) < Swift::rawValue(b.source); });
}

bool DefaultPopupCoordinator::Queue::remove(const OrvaneContracts::PresentablePopup* popup)
{
    return std::erase_if(items, [popup](const auto& item) { return item.popup.get() == popup; }) > 0;
}

int DefaultPopupCoordinator::Queue::remove(Source source)
{
    return static_cast<int>(
        std::erase_if(items, [source](const auto& item) { return item.source == source; }));
}

bool DefaultPopupCoordinator::Queue::contains(const OrvaneContracts::PresentablePopup* popup) const
{
    return std::any_of(
        items.begin(), items.end(), [popup](const auto& item) { return item.popup.get() == popup; });
}

bool DefaultPopupCoordinator::Queue::contains(Source source) const
{
    return std::any_of(
        items.begin(), items.end(), [source](const auto& item) { return item.source == source; });
}

std::shared_ptr<DefaultPopupCoordinator> DefaultPopupCoordinator::create(
    std::shared_ptr<QVFrameworkCoreLogic::DateService> dateService)
{
    // The constructor is private, which rules out make_shared. The object must be owned by a
    // shared_ptr, because enter and the timer callbacks depend on weak_from_this.
    return std::shared_ptr<DefaultPopupCoordinator>(new DefaultPopupCoordinator(std::move(dateService)));
}

DefaultPopupCoordinator::DefaultPopupCoordinator(
    std::shared_ptr<QVFrameworkCoreLogic::DateService> dateService)
    : m_dateService(std::move(dateService))
{ }

DefaultPopupCoordinator::~DefaultPopupCoordinator()
{
    if (m_unknownAlertDismissedPollingTimer)
        m_unknownAlertDismissedPollingTimer->invalidate();
    if (m_appAllowsPopupsPollingTimer)
        m_appAllowsPopupsPollingTimer->invalidate();
}

Foundation::Date DefaultPopupCoordinator::now() const
{
    return m_dateService ? m_dateService->now() : Foundation::Date::now();
}

// Callers hold the result in a local that looks unused; without it, an outward call that drops the
// last owner would destroy the object in the middle of the method.
std::shared_ptr<const DefaultPopupCoordinator> DefaultPopupCoordinator::enter(std::int64_t line) const
{
    Dispatch::MainActor::checkIsolated(defaultPopupCoordinatorFileText, line);
    return weak_from_this().lock();
}

std::optional<OrvaneContracts::PopupCoordinatorSource> DefaultPopupCoordinator::currentPopupSource() const
{
    auto alive = enter();
    if (!m_currentPopupDetails)
        return std::nullopt;
    return m_currentPopupDetails->source;
}

bool DefaultPopupCoordinator::blockAdvertisementPopups() const
{
    auto alive = enter();
    return m_blockAdvertisementPopups;
}

void DefaultPopupCoordinator::setBlockAdvertisementPopups(bool block)
{
    auto alive = enter();
    m_blockAdvertisementPopups = block;
}

bool DefaultPopupCoordinator::blockInAppMarketingPopups() const
{
    auto alive = enter();
    return m_blockInAppMarketingPopups;
}

void DefaultPopupCoordinator::setBlockInAppMarketingPopups(bool block)
{
    auto alive = enter();
    m_blockInAppMarketingPopups = block;
}

int DefaultPopupCoordinator::queueCount()
{
    auto alive = enter();
    return waitingCount();
}

// Purges before counting, so a read of the count can itself shrink the queue. It leaves the thread
// report to the public operations that call it.
int DefaultPopupCoordinator::waitingCount()
{
    m_queue.purgeExpired(now());
    return static_cast<int>(m_queue.items.size());
}

bool DefaultPopupCoordinator::canShowNonUrgentPopups() const
{
    auto alive = enter();
    // The end date itself is no longer blocked, and with no date set nothing is. This only answers
    // callers: request and showNextPopup do not read the date.
    return !m_blockNonUrgentPopupsTillDate || now() >= *m_blockNonUrgentPopupsTillDate;
}

bool DefaultPopupCoordinator::isShowingPopup()
{
    auto alive = enter();
    return isBusy();
}

// The slot is tested first because it is the cheapest answer and spares the window lookup. Waiting
// requests count as busy even with nothing on screen, as when a delegate holds the queue.
bool DefaultPopupCoordinator::isBusy()
{
    if (m_currentPopupDetails)
        return true;
    if (isUnknownAlertShowing())
        return true;
    return waitingCount() > 0;
}

void DefaultPopupCoordinator::addDelegate(
    const std::shared_ptr<OrvaneContracts::PopupCoordinatorDelegate>& delegate)
{
    auto alive = enter();
    m_delegates.add(delegate);
}

void DefaultPopupCoordinator::removeDelegate(
    const std::shared_ptr<OrvaneContracts::PopupCoordinatorDelegate>& delegate)
{
    auto alive = enter();
    m_delegates.remove(delegate);
}

void DefaultPopupCoordinator::addObserver(
    const std::shared_ptr<OrvaneContracts::PopupCoordinatorObserver>& observer)
{
    auto alive = enter();
    m_observers.add(observer);
}

void DefaultPopupCoordinator::removeObserver(
    const std::shared_ptr<OrvaneContracts::PopupCoordinatorObserver>& observer)
{
    auto alive = enter();
    m_observers.remove(observer);
}

OrvaneContracts::PopupCoordinatorPresentResult DefaultPopupCoordinator::presentQueueable(
    const Popup& popup, Source source, bool queueable)
{
    auto alive = enter();
    // Not queueable becomes an interval of 0, which request refuses when busy; queueable becomes
    // no interval, which waits without limit.
    return request(popup, source, queueable ? std::nullopt : std::optional<double>(0.0));
}

OrvaneContracts::PopupCoordinatorPresentResult DefaultPopupCoordinator::presentExpirationInterval(
    const Popup& popup, Source source, std::optional<double> expirationInterval)
{
    auto alive = enter();
    return request(popup, source, expirationInterval);
}

OrvaneContracts::PopupCoordinatorPresentResult DefaultPopupCoordinator::request(
    const Popup& popup, Source source, std::optional<double> expirationInterval)
{
    if (!popup)
        return PresentResult::rejected;
    // With the queue test below, this gives a popup one place at most, either current or waiting;
    // dismissed relies on that to decide which case it has.
    if (m_currentPopupDetails && m_currentPopupDetails->popup == popup)
        return PresentResult::rejected;
    // A request of this popup that has run out but was not purged yet is no longer waiting: it
    // goes first, so that the new request is answered as any other.
    m_queue.purgeExpired(now());
    if (m_queue.contains(popup.get()))
        return PresentResult::rejected;
    if (isBlocked(*this, source))
        return PresentResult::rejected;
    // Passing this test does not promise a presentation: if a delegate refuses afterwards, a
    // zero-interval request stays queued and does not expire.
    if (isBusy() && expirationInterval && *expirationInterval == 0)
        return PresentResult::rejected;

    // Keeps the popup alive for the result test below, whatever the calls in between do.
    const Popup requested = popup; // NOLINT(performance-unnecessary-copy-initialization): owns it
    // Queued before the current popup is pushed aside: if that popup reports its dismissal at
    // once, the nested showNextPopup already finds this request among the candidates.
    m_queue.enqueue(PresentablePopupDetails { requested, source, now(), expirationInterval });
    preemptCurrentPopup(source);
    showNextPopup();
    // The slot is compared instead of using the return value of showNextPopup, because a nested
    // call may already have shown this popup, or the loop may have shown a different one.
    if (m_currentPopupDetails && m_currentPopupDetails->popup == requested)
        return PresentResult::presented;
    return PresentResult::queued;
}

OrvaneContracts::PopupCoordinatorCancelResult DefaultPopupCoordinator::cancel(const Popup& popup)
{
    auto alive = enter();
    return m_queue.remove(popup.get()) ? CancelResult::cancelled : CancelResult::notFound;
}

int DefaultPopupCoordinator::cancel(Source source)
{
    auto alive = enter();
    return m_queue.remove(source);
}

void DefaultPopupCoordinator::dismissed(const Popup& popup, bool requeue)
{
    auto alive = enter();
    if (!popup)
        return;
    // A waiting popup is just dropped: observers hear nothing and requeue has no effect on this
    // path.
    if (m_queue.contains(popup.get())) {
        logDebug(PopupCoordinatorLogTexts::dismissedWhileQueued);
        m_queue.remove(popup.get());
        return;
    }
    if (!m_currentPopupDetails || m_currentPopupDetails->popup != popup)
        return;
    // Reached when the popup dismisses itself inside presentPopup. Only the slot is emptied; the
    // showNextPopup still running below sees that and goes on with the next request. Observers get
    // no dismissal, as they were never told of a presentation.
    if (m_isPresentingCurrentPopup) {
        logDebug(PopupCoordinatorLogTexts::dismissedWhilePresenting);
        m_isPresentingCurrentPopup = false;
        m_currentPopupDetails.reset();
        return;
    }

    // The request leaves the current slot before anyone is told, so that an observer calling back
    // (presenting, dismissing again) finds a coherent state and a second report of this dismissal
    // does nothing. A requeued request is back in the queue before observers run, so nothing can
    // queue the same popup twice.
    PresentablePopupDetails details = std::move(*m_currentPopupDetails);
    m_currentPopupDetails.reset();
    Source source = details.source;
    if (requeue) {
        details.requeued = true;
        m_queue.enqueue(std::move(details));
    }
    tellObservers([source](auto& observer) { observer.didDismissPopup(source); });
    // False also covers a queue held by an alert or a delegate, so didBecomeIdle means that no
    // popup is current, not that nothing waits.
    bool shown = showNextPopup();
    // An observer may have shown a popup itself meanwhile: then the coordinator is not idle.
    if (!shown && !m_currentPopupDetails)
        tellObservers([](auto& observer) { observer.didBecomeIdle(); });
}

// Waiting requests of the source count as showing, but unlike the version without a source this
// one does not look for foreign alerts.
bool DefaultPopupCoordinator::isShowingPopup(Source source)
{
    auto alive = enter();
    if (m_queue.contains(source))
        return true;
    return m_currentPopupDetails && m_currentPopupDetails->source == source;
}

bool DefaultPopupCoordinator::isShowing(const Popup& popup)
{
    auto alive = enter();
    if (!popup)
        return false;
    if (m_queue.contains(popup.get()))
        return true;
    return m_currentPopupDetails && m_currentPopupDetails->popup == popup;
}

OrvaneContracts::PopupCoordinatorForceDismissResult DefaultPopupCoordinator::forceDismissCurrentVisiblePopup()
{
    auto alive = enter();
    if (!m_currentPopupDetails)
        return ForceDismissResult::nothingShowing;
    auto dismissable
        = std::dynamic_pointer_cast<OrvaneContracts::DismissablePopup>(m_currentPopupDetails->popup);
    if (!dismissable)
        return ForceDismissResult::notDismissable;
    // This only asks the popup to go; the slot is emptied when dismissed is called for it. The
    // local strong reference keeps the popup alive even if that happens inside this call.
    dismissable->dismissPopup();
    return ForceDismissResult::dismissed;
}

// A later call replaces the end date instead of extending it: 60 seconds followed at once by 10
// leaves a block of 10.
void DefaultPopupCoordinator::blockNonUrgentPopups(double seconds)
{
    auto alive = enter();
    // Not a number blocks nothing, as 0 and a negative duration do (which end before now).
    m_blockNonUrgentPopupsTillDate = now().addingTimeInterval(std::isnan(seconds) ? 0.0 : seconds);
}

// With no delegate registered the answer is yes.
bool DefaultPopupCoordinator::delegatesAllow(Source source)
{
    for (const auto& delegate : m_delegates) {
        Dispatch::MainActor::checkIsolated(defaultPopupCoordinatorFileText);
        if (!delegate->popupCoordinator(*this, source))
            return false;
    }
    return true;
}

template<class Call> void DefaultPopupCoordinator::tellObservers(Call&& call)
{
    for (const auto& observer : m_observers) {
        Dispatch::MainActor::checkIsolated(defaultPopupCoordinatorFileText);
        call(*observer);
    }
}

// Tries waiting requests in order until one is presented or something holds the queue. True means
// that a popup was presented during this call, by this loop or by a call nested in it.
bool DefaultPopupCoordinator::showNextPopup()
{
    // Keeps this object alive through the outward calls below, which may drop the last other owner.
    auto self = weak_from_this().lock();
    for (;;) {
        m_queue.purgeExpired(now());
        // The occupied-slot test is what keeps popups to one at a time, and it makes a nested or
        // repeated call harmless.
        if (m_queue.items.empty() || m_currentPopupDetails)
            return false;
        if (isUnknownAlertShowing()) {
            startUnknownAlertDismissedPollingTimer();
            return false;
        }
        // The alert check may have had to wait for the main thread, so requests can have run out
        // since the first purge, and front must not be read from an empty queue.
        m_queue.purgeExpired(now());
        if (m_queue.items.empty())
            return false;
        // A copy, because delegates and the popup may change the vector; it also keeps the popup
        // alive through its own presentation.
        PresentablePopupDetails head = m_queue.items.front();
        // A request whose source is blocked is discarded, not held, and the loop moves on to the
        // next one.
        if (isBlocked(*this, head.source)) {
            m_queue.remove(head.popup.get());
            continue;
        }
        // Only the head's source is asked about, so a refusal also holds the requests behind it,
        // whatever their source.
        if (!delegatesAllow(head.source)) {
            startAppAllowsPopupsPollingTimer();
            return false;
        }
        // A delegate may have called back: shown something itself, or changed the queue. A head
        // that is no longer the first request is not shown out of order: the new head is asked.
        if (m_currentPopupDetails)
            return false;
        if (!isHead(head))
            continue;
        m_queue.items.erase(m_queue.items.begin());

        // Set before the outward call, so that a dismissal arriving from inside presentPopup takes
        // the quiet path in dismissed.
        m_isPresentingCurrentPopup = true;
        m_currentPopupDetails = head;
        // Which presentation this is: the popup may dismiss itself inside presentPopup and a nested
        // call may then show another one (or this one again) before it returns.
        const std::uint64_t presentation = ++m_presentationCount;
        m_currentPresentation = presentation;
        int answer = head.popup->presentPopup();
        // For example, this is presentation 4 and the popup dismisses itself, then requests
        // another, which becomes 5. The numbers differ, so the flag and the slot, which now belong
        // to 5, are left alone below.
        bool stillCurrent = m_currentPopupDetails && m_currentPresentation == presentation;
        // An answer of 0 means success; with any other the popup is treated as not shown.
        bool presented = answer == 0 && stillCurrent && m_isPresentingCurrentPopup;
        if (stillCurrent)
            m_isPresentingCurrentPopup = false;
        if (presented) {
            // Presentation is over before observers hear of it, so that one of them dismissing the
            // popup at once is an ordinary dismissal.
            Source source = head.source;
            tellObservers([source](auto& observer) { observer.didPresentPopup(source); });
            return true;
        }
        // A failed popup has already left the queue, so it is not tried again; the loop goes on
        // with the next request without telling observers.
        if (stillCurrent)
            m_currentPopupDetails.reset();
        if (m_currentPopupDetails)
            return true; // shown by a call made from inside presentPopup
    }
}

// The popup alone is not enough: a delegate may cancel it and request it again while being asked,
// and the date or source then marks a new request that needs its own answer.
bool DefaultPopupCoordinator::isHead(const PresentablePopupDetails& details) const
{
    if (m_queue.items.empty())
        return false;
    const auto& front = m_queue.items.front();
    return front.popup == details.popup && front.source == details.source
        && front.requestDate == details.requestDate;
}

// Acts only when an urgent source meets a non-urgent current popup; an urgent one is not pushed
// aside by another. A popup that is not dismissable stays, and the new request waits its turn.
void DefaultPopupCoordinator::preemptCurrentPopup(Source source)
{
    if (!m_currentPopupDetails || isUrgent(m_currentPopupDetails->source) || !isUrgent(source))
        return;
    if (auto dismissable
        = std::dynamic_pointer_cast<OrvaneContracts::DismissablePopup>(m_currentPopupDetails->popup))
        dismissable->dismissPopup();
}

// Finds an alert on top but cannot tell whose it is. isBusy and showNextPopup ask only while the
// slot is empty, which is what makes the alert a foreign one.
bool DefaultPopupCoordinator::isUnknownAlertShowing() const
{
    auto application
        = QVFrameworkCoreLogic::Services::default_()->optionalGet<OrvaneContracts::Application>();
    if (!application)
        return false;
    return QVFrameworkCoreLogic::DispatchTools::onMainSync([&application] {
        auto window = application->applicationWindow();
        if (!window || !window->rootViewController())
            return false;
        auto top = topPresentedViewController(window->rootViewController());
        return std::dynamic_pointer_cast<UIKit::AlertController>(top) != nullptr;
    });
}

void DefaultPopupCoordinator::startUnknownAlertDismissedPollingTimer()
{
    // showNextPopup may come here many times during one hold; the running timer is kept, so polls
    // do not multiply.
    if (m_unknownAlertDismissedPollingTimer)
        return;
    logDebug(PopupCoordinatorLogTexts::unknownAlertTimerStarted);
    // The coordinator owns the timer, so a strong reference in the callback would form a cycle and
    // the destructor would not run while the timer lives.
    std::weak_ptr<DefaultPopupCoordinator> weak = weak_from_this();
    m_unknownAlertDismissedPollingTimer
        = Foundation::Timer::scheduledTimer(pollingInterval, true, [weak](Foundation::Timer&) {
              Dispatch::MainActor::preconditionIsolated();
              if (auto coordinator = weak.lock())
                  coordinator->unknownAlertTick();
          });
}

void DefaultPopupCoordinator::stopUnknownAlertDismissedPollingTimer()
{
    logDebug(PopupCoordinatorLogTexts::unknownAlertTimerStopped);
    // The member is emptied before the timer is invalidated, so a later start finds no timer and
    // can make a new one.
    if (auto timer = std::exchange(m_unknownAlertDismissedPollingTimer, nullptr))
        timer->invalidate();
}

void DefaultPopupCoordinator::startAppAllowsPopupsPollingTimer()
{
    if (m_appAllowsPopupsPollingTimer)
        return;
    logDebug(PopupCoordinatorLogTexts::appAllowsTimerStarted);
    std::weak_ptr<DefaultPopupCoordinator> weak = weak_from_this();
    m_appAllowsPopupsPollingTimer
        = Foundation::Timer::scheduledTimer(pollingInterval, true, [weak](Foundation::Timer&) {
              Dispatch::MainActor::preconditionIsolated();
              if (auto coordinator = weak.lock())
                  coordinator->appAllowsTick();
          });
}

void DefaultPopupCoordinator::stopAppAllowsPopupsPollingTimer()
{
    logDebug(PopupCoordinatorLogTexts::appAllowsTimerStopped);
    if (auto timer = std::exchange(m_appAllowsPopupsPollingTimer, nullptr))
        timer->invalidate();
}

void DefaultPopupCoordinator::unknownAlertTick()
{
    if (isUnknownAlertShowing())
        return;
    // Stopped before the queue runs: showNextPopup may meet another alert and start a new timer,
    // which a stop placed afterwards would end.
    stopUnknownAlertDismissedPollingTimer();
    showNextPopup();
}

void DefaultPopupCoordinator::appAllowsTick()
{
    // If the waiting requests have all expired or been cancelled, polling ends here without asking
    // the delegates.
    m_queue.purgeExpired(now());
    if (m_queue.items.empty()) {
        stopAppAllowsPopupsPollingTimer();
        return;
    }
    Source head = m_queue.items.front().source;
    // Asked here as well as in showNextPopup, so that a continued refusal leaves the timer running
    // instead of stopping and restarting it on each tick.
    if (!delegatesAllow(head))
        return;
    stopAppAllowsPopupsPollingTimer();
    showNextPopup();
}

} // namespace QVFrameworkCoreUI
