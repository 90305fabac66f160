/*
 * Hands out four shared fact objects, each held in a function-local static that is built by the
 * first call and then kept. The language makes that initialization thread-safe, so callers racing
 * on first use get the same object.
 */
#include "Abacor/Device/IdiomTools.h"

#include "Abacor/Device/IdiomToolsDevice.h"

namespace Abacor {

std::shared_ptr<IdiomTools> IdiomTools::create()
{
    // The constructor is protected, which std::make_shared could not reach.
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
    static const std::shared_ptr<IdiomToolsDeviceType> shared = IdiomToolsDevice::create();
    return shared;
}

const std::shared_ptr<IdiomToolsSplitScreen>& IdiomTools::splitScreen()
{
    static const std::shared_ptr<IdiomToolsSplitScreen> shared = IdiomToolsSplitScreen::create();
    return shared;
}

} // namespace Abacor
