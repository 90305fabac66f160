/*
 * Owns the four process-wide objects behind the static facts. Each accessor holds its object in a
 * function-local static, so the first call creates it, concurrent first callers wait for that one
 * creation, and later calls return the same pointer.
 */
#include "QVFrameworkCoreLogic/Device/IdiomTools.h"

#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsDevice.h"

namespace QVFrameworkCoreLogic {

namespace {

const Foundation::RuntimeClassRegistration s_idiomToolsRuntimeClass(
    "QVFrameworkCoreLogic.IdiomTools", [] { return IdiomTools::create(); });

} // namespace

std::shared_ptr<IdiomTools> IdiomTools::create()
{
    return std::shared_ptr<IdiomTools>(new IdiomTools);
}

const std::shared_ptr<IdiomToolsOS>& IdiomTools::os()
{
    static const std::shared_ptr<IdiomToolsOS> shared = IdiomToolsOS::create();
    return shared;
}

const std::shared_ptr<IdiomToolsWindow>& IdiomTools::window()
{
    static const std::shared_ptr<IdiomToolsWindow> shared = IdiomToolsWindow::create();
    return shared;
}

const std::shared_ptr<IdiomToolsDeviceType>& IdiomTools::device()
{
    // Held as the interface type, so callers do not depend on the concrete device class. The
    // create() overload without bounds is the one that captures the main screen's.
    static const std::shared_ptr<IdiomToolsDeviceType> shared = IdiomToolsDevice::create();
    return shared;
}

const std::shared_ptr<IdiomToolsSplitScreen>& IdiomTools::splitScreen()
{
    static const std::shared_ptr<IdiomToolsSplitScreen> shared = IdiomToolsSplitScreen::create();
    return shared;
}

// Unlike the inherited four-argument overload, this takes no ScreenType and uses the matching
// three-argument mode().
IdiomToolsSplitViewMode IdiomTools::splitScreenMode(
    const IdiomToolsDeviceType& device, const std::shared_ptr<UIKit::Window>& window, bool isLandscape)
{
    return splitScreen()->mode(device, window, isLandscape);
}

} // namespace QVFrameworkCoreLogic
