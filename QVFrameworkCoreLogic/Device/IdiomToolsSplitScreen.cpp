#include "QVFrameworkCoreLogic/Device/IdiomToolsSplitScreen.h"

#include "OrvaneContracts/Services/Application.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "QVFrameworkCoreLogic/Device/IdiomTools.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsDevice.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsRules.h"
#include "QVFrameworkCoreLogic/Dispatch/DispatchTools.h"
#include "QVFrameworkCoreLogic/Services/Services.h"

namespace QVFrameworkCoreLogic {

namespace {

const Foundation::RuntimeClassRegistration s_idiomToolsSplitScreenRuntimeClass(
    "QVFrameworkCoreLogic.IdiomToolsSplitScreen", [] { return IdiomToolsSplitScreen::create(); });

} // namespace

std::shared_ptr<IdiomToolsSplitScreen> IdiomToolsSplitScreen::create()
{
    return std::shared_ptr<IdiomToolsSplitScreen>(new IdiomToolsSplitScreen);
}

IdiomToolsSplitViewMode IdiomToolsSplitScreen::mode() const
{
    Dispatch::MainActor::preconditionIsolated();
    auto window = Services::default_()->get<OrvaneContracts::Application>()->applicationWindow();
    auto device = IdiomToolsDevice::create();
    bool isLandscape = IdiomTools::window()->isLandscape();
    return DispatchTools::onMainSync([&] { return mode(*device, PlatformScreen(), window, isLandscape); });
}

IdiomToolsSplitViewMode IdiomToolsSplitScreen::mode(
    const IdiomToolsDeviceType& device, const std::shared_ptr<UIKit::Window>& window, bool isLandscape) const
{
    Dispatch::MainActor::preconditionIsolated();
    return mode(device, PlatformScreen(), window, isLandscape);
}

IdiomToolsSplitViewMode IdiomToolsSplitScreen::mode(const IdiomToolsDeviceType& device,
    const ScreenType& screen, const std::shared_ptr<UIKit::Window>& window, bool isLandscape) const
{
    Dispatch::MainActor::preconditionIsolated();
    return DispatchTools::onMainSync([&] {
        if (!device.isPad() || !window)
            return IdiomToolsSplitViewMode::full;
        // The threshold follows the live orientation, not the caller's `isLandscape`.
        return IdiomToolsRules::splitViewMode(
            true, true, window->bounds().width(), screen.bounds().width(),
            [] { return IdiomTools::window()->isLandscape(); }, isLandscape);
    });
}

IdiomToolsSplitViewMode IdiomToolsSplitScreen::splitScreenMode()
{
    return IdiomTools::splitScreenMode();
}

} // namespace QVFrameworkCoreLogic
