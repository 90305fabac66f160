#include "QVFrameworkCoreLogic/Device/IdiomToolsWindow.h"

#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/UIKit/Application/Screen.h"
#include "QVFrameworkCoreLogic/Dispatch/DispatchTools.h"

namespace QVFrameworkCoreLogic {

namespace {

const Foundation::RuntimeClassRegistration s_idiomToolsWindowRuntimeClass(
    "QVFrameworkCoreLogic.IdiomToolsWindow", [] { return IdiomToolsWindow::create(); });

bool isLandscapeOrientation(UIKit::InterfaceOrientation orientation)
{
    return orientation == UIKit::InterfaceOrientation::landscapeRight
        || orientation == UIKit::InterfaceOrientation::landscapeLeft;
}

} // namespace

std::shared_ptr<IdiomToolsWindow> IdiomToolsWindow::create()
{
    return std::shared_ptr<IdiomToolsWindow>(new IdiomToolsWindow);
}

std::shared_ptr<OrvaneContracts::Application> IdiomToolsWindow::application() const
{
    return m_application.wrappedValue();
}

double IdiomToolsWindow::scale() const
{
    return DispatchTools::onMainSync([] { return UIKit::Screen::main()->scale(); });
}

UIKit::InterfaceOrientation IdiomToolsWindow::orientation() const
{
    Dispatch::MainActor::preconditionIsolated();
    return application()->statusBarOrientation();
}

bool IdiomToolsWindow::isLandscape() const
{
    return isLandscapeOrientation(orientation());
}

bool IdiomToolsWindow::isPortrait() const
{
    return !isLandscapeOrientation(orientation());
}

UIKit::UserInterfaceSizeClass IdiomToolsWindow::horizontalSizeClass() const
{
    return DispatchTools::onMainSync([this] {
        auto window = application()->applicationWindow();
        return window ? window->traitCollection().horizontalSizeClass
                      : UIKit::UserInterfaceSizeClass::unspecified;
    });
}

UIKit::UserInterfaceSizeClass IdiomToolsWindow::verticalSizeClass() const
{
    return DispatchTools::onMainSync([this] {
        auto window = application()->applicationWindow();
        return window ? window->traitCollection().verticalSizeClass
                      : UIKit::UserInterfaceSizeClass::unspecified;
    });
}

bool IdiomToolsWindow::isHorizontalCompact() const
{
    return horizontalSizeClass() == UIKit::UserInterfaceSizeClass::compact;
}

bool IdiomToolsWindow::isHorizontalRegular() const
{
    return horizontalSizeClass() == UIKit::UserInterfaceSizeClass::regular;
}

bool IdiomToolsWindow::isVerticalCompact() const
{
    return verticalSizeClass() == UIKit::UserInterfaceSizeClass::compact;
}

bool IdiomToolsWindow::isVerticalRegular() const
{
    return verticalSizeClass() == UIKit::UserInterfaceSizeClass::regular;
}

UIKit::EdgeInsets IdiomToolsWindow::safeAreaInsets() const
{
    return DispatchTools::onMainSync([this] {
        auto window = application()->applicationWindow();
        if (!window || !window->rootViewController())
            return UIKit::EdgeInsets::zero();
        const auto& view = window->rootViewController()->view();
        return view ? view->safeAreaInsets() : UIKit::EdgeInsets::zero();
    });
}

} // namespace QVFrameworkCoreLogic
