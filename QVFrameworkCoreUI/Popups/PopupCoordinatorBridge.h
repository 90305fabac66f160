#pragma once

#include "OrvaneContracts/Popup/PresentablePopup.h"
#include "Platform/Foundation/Runtime/Object.h"

#include <memory>

namespace QVFrameworkCoreUI {

// The popup coordinator for host code that reaches classes by run-time name
// ("QVFrameworkCoreUI.PopupCoordinatorBridge"). Every member looks the `PopupCoordinator` service
// up afresh (none registered stops the program) and forwards one call; sources and results cross
// as their integer raw values. A source raw value that names no source is refused: presenting
// answers 0 (rejected), cancelling by source 0, the source test false. Main-thread code: each
// member reports a call from elsewhere and goes on.
class PopupCoordinatorBridge : public Foundation::Object {
public:
    using Popup = std::shared_ptr<OrvaneContracts::PresentablePopup>;

    PopupCoordinatorBridge();

    static bool blockAdvertisementPopups();
    static void setBlockAdvertisementPopups(bool block);
    static bool blockInAppMarketingPopups();
    static void setBlockInAppMarketingPopups(bool block);
    static int queueCount();
    static bool canShowNonUrgentPopups();
    static bool isShowingPopup();
    // `presentWithPopup:source:queueable:`
    static int presentWithPopupQueueable(const Popup& popup, int source, bool queueable);
    // `presentWithPopup:source:expirationInterval:`
    static int presentWithPopupExpirationInterval(const Popup& popup, int source, double expirationInterval);
    static int cancelWithPopup(const Popup& popup);
    static int cancelWithSource(int source);
    static void dismissedWithPopup(const Popup& popup, bool requeue);
    static bool isShowingPopupFrom(int source);
    static bool isShowingWithPopup(const Popup& popup);
    static int forceDismissCurrentVisiblePopup();
    static void blockNonUrgentPopupsFor(double seconds);
};

} // namespace QVFrameworkCoreUI
