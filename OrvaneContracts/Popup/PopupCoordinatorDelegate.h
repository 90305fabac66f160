#pragma once

#include "OrvaneContracts/Popup/PopupCoordinatorSource.h"

namespace OrvaneContracts {

class PopupCoordinator;

// Lets the app hold the popup queue. Held weakly by the coordinator; asked on the main thread.
class PopupCoordinatorDelegate {
public:
    virtual ~PopupCoordinatorDelegate() = default;

    // Asked about the request at the head of the queue; false holds the queue.
    virtual bool popupCoordinator(PopupCoordinator& coordinator, PopupCoordinatorSource source) = 0;

protected:
    PopupCoordinatorDelegate() = default;
    PopupCoordinatorDelegate(const PopupCoordinatorDelegate&) = default;
    PopupCoordinatorDelegate& operator=(const PopupCoordinatorDelegate&) = default;
};

} // namespace OrvaneContracts
