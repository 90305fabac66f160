/*
 * Works out the split-screen mode in two steps: the overload without parameters gathers the live
 * window, device and orientation, and the other one settles the cases without a pad or window and
 * leaves the width thresholds to IdiomToolsRules.
 */
#include "Abacor/Device/IdiomToolsSplitScreen.h"

#include "Abacor/Device/ApplicationService.h"
#include "Abacor/Device/IdiomTools.h"
#include "Abacor/Device/IdiomToolsDevice.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsRules.h"

namespace Abacor {

std::shared_ptr<IdiomToolsSplitScreen> IdiomToolsSplitScreen::create()
{
    return std::shared_ptr<IdiomToolsSplitScreen>(new IdiomToolsSplitScreen);
}

IdiomToolsSplitViewMode IdiomToolsSplitScreen::mode() const
{
    auto window = applicationService()->applicationWindow();
    // A new device takes the screen bounds of this call; the shared IdiomTools::device() keeps
    // those of its first use.
    auto device = IdiomToolsDevice::create();
    bool isLandscape = IdiomTools::window()->isLandscape();
    return mode(*device, PlatformScreen(), window, isLandscape);
}

IdiomToolsSplitViewMode IdiomToolsSplitScreen::mode(const IdiomToolsDeviceType& device,
    const ScreenType& screen, const std::shared_ptr<UIKit::Window>& window, bool isLandscape) const
{
    // The null test must precede window->bounds() below.
    if (!device.isPad() || !window)
        return IdiomToolsSplitViewMode::full;
    // The threshold follows the live orientation, not the caller's `isLandscape`.
    return QVFrameworkCoreLogic::IdiomToolsRules::splitViewMode(
        true, true, window->bounds().width(), screen.bounds().width(),
        [] { return IdiomTools::window()->isLandscape(); }, isLandscape);
}

} // namespace Abacor
