#pragma once

#include "OrvaneContracts/Popup/PopupCoordinatorSource.h"

namespace OrvaneContracts {

// Told what the popup coordinator shows. Held weakly by the coordinator; called on the main thread.
class PopupCoordinatorObserver {
public:
    virtual ~PopupCoordinatorObserver() = default;

    // A popup became the current popup and its presentPopup succeeded.
    virtual void didPresentPopup(PopupCoordinatorSource source) = 0;
    // The current popup reported that it has closed.
    virtual void didDismissPopup(PopupCoordinatorSource source) = 0;
    // After such a dismissal, no further popup could be shown.
    virtual void didBecomeIdle() = 0;

protected:
    PopupCoordinatorObserver() = default;
    PopupCoordinatorObserver(const PopupCoordinatorObserver&) = default;
    PopupCoordinatorObserver& operator=(const PopupCoordinatorObserver&) = default;
};

} // namespace OrvaneContracts
