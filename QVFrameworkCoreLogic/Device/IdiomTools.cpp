#include "QVFrameworkCoreLogic/Device/IdiomTools.h"

#include "Platform/Foundation/RuntimeClass.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsDevice.h"

namespace QVFrameworkCoreLogic {

namespace {

const Foundation::RuntimeClassRegistration s_runtimeClass(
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
    static const std::shared_ptr<IdiomToolsDeviceType> shared = IdiomToolsDevice::create();
    return shared;
}

const std::shared_ptr<IdiomToolsSplitScreen>& IdiomTools::splitScreen()
{
    static const std::shared_ptr<IdiomToolsSplitScreen> shared = IdiomToolsSplitScreen::create();
    return shared;
}

IdiomToolsScreenDiagonal IdiomTools::screenDiagonal()
{
    return device()->screenDiagonal();
}

UIKit::UserInterfaceIdiom IdiomTools::userInterfaceIdiom()
{
    return device()->userInterfaceIdiom();
}

bool IdiomTools::isPhone()
{
    return device()->isPhone();
}

bool IdiomTools::isPad()
{
    return device()->isPad();
}

bool IdiomTools::isVision()
{
    return device()->isVision();
}

std::string IdiomTools::analyticsDescription()
{
    return device()->isPad() ? "iPad" : "iPhone";
}

double IdiomTools::scale()
{
    return window()->scale();
}

UIKit::InterfaceOrientation IdiomTools::orientation()
{
    return window()->orientation();
}

bool IdiomTools::isPortrait()
{
    return window()->isPortrait();
}

bool IdiomTools::isLandscape()
{
    return window()->isLandscape();
}

UIKit::UserInterfaceSizeClass IdiomTools::horizontalSizeClass()
{
    return window()->horizontalSizeClass();
}

UIKit::UserInterfaceSizeClass IdiomTools::verticalSizeClass()
{
    return window()->verticalSizeClass();
}

bool IdiomTools::isHorizontalCompact()
{
    return window()->isHorizontalCompact();
}

bool IdiomTools::isHorizontalRegular()
{
    return window()->isHorizontalRegular();
}

bool IdiomTools::isVerticalCompact()
{
    return window()->isVerticalCompact();
}

bool IdiomTools::isVerticalRegular()
{
    return window()->isVerticalRegular();
}

UIKit::EdgeInsets IdiomTools::safeAreaInsets()
{
    return window()->safeAreaInsets();
}

IdiomToolsSplitViewMode IdiomTools::splitScreenMode()
{
    return splitScreen()->mode();
}

IdiomToolsSplitViewMode IdiomTools::splitScreenMode(
    const IdiomToolsDeviceType& device, const std::shared_ptr<UIKit::Window>& window, bool isLandscape)
{
    return splitScreen()->mode(device, window, isLandscape);
}

IdiomToolsSplitViewMode IdiomTools::splitScreenMode(const IdiomToolsDeviceType& device,
    const ScreenType& screen, const std::shared_ptr<UIKit::Window>& window, bool isLandscape)
{
    return splitScreen()->mode(device, screen, window, isLandscape);
}

} // namespace QVFrameworkCoreLogic
