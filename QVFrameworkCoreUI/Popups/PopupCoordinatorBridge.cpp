/*
 * Passes integer and shared-pointer arguments on to the registered `PopupCoordinator`. The static
 * methods all go through the file-local `coordinator()`, which makes the thread check and the
 * lookup, so nothing is kept between calls. Methods that take a source also run it through
 * `source()` and settle an unknown value here, without passing it to the service. Enum results
 * leave through `Swift::rawValue`; counts and flags pass unchanged.
 */
#include "QVFrameworkCoreUI/Popups/PopupCoordinatorBridge.h"

#include "OrvaneContracts/Popup/PopupCoordinator.h"
#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Swift/RawRepresentable.h"
#include "QVFrameworkCoreLogic/Services/Services.h"

#include <cstdint>
#include <optional>

namespace QVFrameworkCoreUI {

namespace {

// A namespace-scope constant, so the class is registered during static initialization; the string
// is the lookup key and has to match the name host code asks for.
const Foundation::RuntimeClassRegistration registration(
    "QVFrameworkCoreUI.PopupCoordinatorBridge", [] { return std::make_shared<PopupCoordinatorBridge>(); });

constexpr std::string_view popupCoordinatorBridgeFileText = "QVFrameworkCoreUI/PopupCoordinatorBridge";

// The thread check, then a fresh lookup: the coordinator is never cached here.
std::shared_ptr<OrvaneContracts::PopupCoordinator> coordinator(std::int64_t line = __builtin_LINE())
{
    // `line` defaults to `__builtin_LINE()`, which is evaluated at the call site, so the check
    // receives the line of the bridge method and not of this helper.
    Dispatch::MainActor::checkIsolated(popupCoordinatorBridgeFileText, line);
    return QVFrameworkCoreLogic::Services::default_()->get<OrvaneContracts::PopupCoordinator>();
}

// Empty when `raw` matches no enumerator; callers test the result before they dereference it.
std::optional<OrvaneContracts::PopupCoordinatorSource> source(int raw)
{
    return Swift::fromRaw<OrvaneContracts::PopupCoordinatorSource>(raw);
}

} // namespace

PopupCoordinatorBridge::PopupCoordinatorBridge()
{
    // Construction doesn't go through `coordinator()`, so the check is made directly and no
    // service is looked up.
    Dispatch::MainActor::checkIsolated(popupCoordinatorBridgeFileText);
}

bool PopupCoordinatorBridge::blockAdvertisementPopups()
{
    return coordinator()->blockAdvertisementPopups();
}

void PopupCoordinatorBridge::setBlockAdvertisementPopups(bool block)
{
    coordinator()->setBlockAdvertisementPopups(block);
}

bool PopupCoordinatorBridge::blockInAppMarketingPopups()
{
    return coordinator()->blockInAppMarketingPopups();
}

void PopupCoordinatorBridge::setBlockInAppMarketingPopups(bool block)
{
    coordinator()->setBlockInAppMarketingPopups(block);
}

int PopupCoordinatorBridge::queueCount()
{
    return coordinator()->queueCount();
}

bool PopupCoordinatorBridge::canShowNonUrgentPopups()
{
    return coordinator()->canShowNonUrgentPopups();
}

bool PopupCoordinatorBridge::isShowingPopup()
{
    return coordinator()->isShowingPopup();
}

int PopupCoordinatorBridge::presentWithPopupQueueable(const Popup& popup, int rawSource, bool queueable)
{
    // Fetched before the source is tested, so the thread check and the lookup happen even for a
    // source that is then refused.
    auto service = coordinator();
    auto known = source(rawSource);
    if (!known)
        return Swift::rawValue(OrvaneContracts::PopupCoordinatorPresentResult::rejected);
    return Swift::rawValue(service->presentQueueable(popup, *known, queueable));
}

int PopupCoordinatorBridge::presentWithPopupExpirationInterval(
    const Popup& popup, int rawSource, double expirationInterval)
{
    auto service = coordinator();
    auto known = source(rawSource);
    if (!known)
        return Swift::rawValue(OrvaneContracts::PopupCoordinatorPresentResult::rejected);
    // The interval is forwarded as given, with no range check here.
    return Swift::rawValue(service->presentExpirationInterval(popup, *known, expirationInterval));
}

int PopupCoordinatorBridge::cancelWithPopup(const Popup& popup)
{
    return Swift::rawValue(coordinator()->cancel(popup));
}

int PopupCoordinatorBridge::cancelWithSource(int rawSource)
{
    auto service = coordinator();
    auto known = source(rawSource);
    // The argument type picks the `cancel` overload: this one already yields an integer, while the
    // popup overload yields an enum that needs `rawValue`.
    return known ? service->cancel(*known) : 0;
}

void PopupCoordinatorBridge::dismissedWithPopup(const Popup& popup, bool requeue)
{
    coordinator()->dismissed(popup, requeue);
}

bool PopupCoordinatorBridge::isShowingPopupFrom(int rawSource)
{
    auto service = coordinator();
    auto known = source(rawSource);
    // `known &&` guards the dereference and keeps the service from being asked about an unknown
    // source.
    return known && service->isShowingPopup(*known);
}

bool PopupCoordinatorBridge::isShowingWithPopup(const Popup& popup)
{
    return coordinator()->isShowing(popup);
}

int PopupCoordinatorBridge::forceDismissCurrentVisiblePopup()
{
    return Swift::rawValue(coordinator()->forceDismissCurrentVisiblePopup());
}

void PopupCoordinatorBridge::blockNonUrgentPopupsFor(double seconds)
{
    coordinator()->blockNonUrgentPopups(seconds);
}

} // namespace QVFrameworkCoreUI
