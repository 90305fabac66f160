#include "Abacor/Device/IdiomToolsWindow.h"

#include "Abacor/Device/ApplicationService.h"
#include "Platform/UIKit/Application/Screen.h"

namespace Abacor {

std::shared_ptr<IdiomToolsWindow> IdiomToolsWindow::create()
{
    return std::shared_ptr<IdiomToolsWindow>(new IdiomToolsWindow);
}

std::shared_ptr<Application> IdiomToolsWindow::application() const
{
    std::lock_guard lock(m_mutex);
    if (!m_application)
        m_application = applicationService();
    return m_application;
}

double IdiomToolsWindow::scale() const
{
    return UIKit::Screen::main()->scale();
}

UIKit::InterfaceOrientation IdiomToolsWindow::orientation() const
{
    return application()->statusBarOrientation();
}

bool IdiomToolsWindow::isLandscape() const
{
    auto value = orientation();
    return value == UIKit::InterfaceOrientation::landscapeRight
        || value == UIKit::InterfaceOrientation::landscapeLeft;
}

bool IdiomToolsWindow::isPortrait() const
{
    return !isLandscape();
}

UIKit::UserInterfaceSizeClass IdiomToolsWindow::horizontalSizeClass() const
{
    auto window = application()->applicationWindow();
    return window ? window->traitCollection().horizontalSizeClass
                  : UIKit::UserInterfaceSizeClass::unspecified;
}

UIKit::UserInterfaceSizeClass IdiomToolsWindow::verticalSizeClass() const
{
    auto window = application()->applicationWindow();
    return window ? window->traitCollection().verticalSizeClass : UIKit::UserInterfaceSizeClass::unspecified;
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
    auto window = application()->applicationWindow();
    if (!window || !window->rootViewController())
        return UIKit::EdgeInsets::zero();
    const auto& view = window->rootViewController()->view();
    return view ? view->safeAreaInsets() : UIKit::EdgeInsets::zero();
}

} // namespace Abacor
