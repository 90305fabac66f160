#pragma once

#include "OrvaneContracts/Popup/PopupCoordinatorDelegate.h"
#include "OrvaneContracts/Popup/PopupCoordinatorObserver.h"
#include "OrvaneContracts/Popup/PopupCoordinatorResults.h"
#include "OrvaneContracts/Popup/PopupCoordinatorSource.h"
#include "OrvaneContracts/Popup/PresentablePopup.h"
#include "OrvaneContracts/Services/Service.h"

#include <memory>
#include <optional>

namespace OrvaneContracts {

// The one service that decides which popup is on screen: one at a time, the others waiting in order
// of their source's priority. Resolved from the service container under the default identifier and
// used from the main thread. Observers and delegates are held weakly; popups strongly until they are
// dismissed, cancelled or dropped.
//
// An implementation that overrides `dismissed(popup, requeue)` hides the one-argument form below;
// it brings it back with `using PopupCoordinator::dismissed;`.
class PopupCoordinator : public virtual Service {
public:
    ~PopupCoordinator() override = default;

    // The source of the popup on screen; none when nothing is shown.
    virtual std::optional<PopupCoordinatorSource> currentPopupSource() const = 0;
    // While true, requests from `advertisement` are refused and such requests at the head of the
    // queue are dropped.
    virtual bool blockAdvertisementPopups() const = 0;
    virtual void setBlockAdvertisementPopups(bool block) = 0;
    // The same for `inAppMarketing`.
    virtual bool blockInAppMarketingPopups() const = 0;
    virtual void setBlockInAppMarketingPopups(bool block) = 0;
    // The number of waiting requests, after expired ones are removed.
    virtual int queueCount() = 0;
    // False from a `blockNonUrgentPopups(for:)` until its end (now at or after it), true otherwise.
    virtual bool canShowNonUrgentPopups() const = 0;
    // Busy: a current popup, a foreign alert on top, or waiting requests.
    virtual bool isShowingPopup() = 0;
    virtual void addDelegate(const std::shared_ptr<PopupCoordinatorDelegate>& delegate) = 0;
    virtual void removeDelegate(const std::shared_ptr<PopupCoordinatorDelegate>& delegate) = 0;
    virtual void addObserver(const std::shared_ptr<PopupCoordinatorObserver>& observer) = 0;
    virtual void removeObserver(const std::shared_ptr<PopupCoordinatorObserver>& observer) = 0;
    // Queueable true asks without time limit; false asks to be shown at once or not at all (the same
    // as an expiration interval of zero).
    virtual PopupCoordinatorPresentResult presentQueueable(
        const std::shared_ptr<PresentablePopup>& popup, PopupCoordinatorSource source, bool queueable)
        = 0;
    // `expirationInterval` in seconds; none lets the request wait without limit.
    virtual PopupCoordinatorPresentResult presentExpirationInterval(
        const std::shared_ptr<PresentablePopup>& popup, PopupCoordinatorSource source,
        std::optional<double> expirationInterval)
        = 0;
    // Removes every waiting request of the popup (by identity), never the current popup.
    virtual PopupCoordinatorCancelResult cancel(const std::shared_ptr<PresentablePopup>& popup) = 0;
    // Removes every waiting request of the source; the number removed.
    virtual int cancel(PopupCoordinatorSource source) = 0;
    // The popup has closed (or, while still waiting, no longer wants to be shown). With requeue true
    // it goes back into the queue with the request time of its first request.
    virtual void dismissed(const std::shared_ptr<PresentablePopup>& popup, bool requeue) = 0;
    // A request of the source waits, or the current popup has that source.
    virtual bool isShowingPopup(PopupCoordinatorSource source) = 0;
    // The popup waits or is the current popup.
    virtual bool isShowing(const std::shared_ptr<PresentablePopup>& popup) = 0;
    virtual PopupCoordinatorForceDismissResult forceDismissCurrentVisiblePopup() = 0;
    // From now until `seconds` have passed, canShowNonUrgentPopups is false. Advice to the
    // coordinator's clients only.
    virtual void blockNonUrgentPopups(double seconds) = 0;

    // Present without an expiration interval.
    PopupCoordinatorPresentResult present(
        const std::shared_ptr<PresentablePopup>& popup, PopupCoordinatorSource source)
    {
        return presentExpirationInterval(popup, source, std::nullopt);
    }

    // Dismissed without requeueing.
    void dismissed(const std::shared_ptr<PresentablePopup>& popup) { dismissed(popup, false); }

protected:
    PopupCoordinator() = default;
};

} // namespace OrvaneContracts
