#pragma once

// The members of BasicIdiomToolsWindow, for the two files that instantiate it (one per module).
#include "Platform/UIKit/Application/Screen.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsWindow.h"

namespace QVFrameworkCoreLogic {

template<class Module> std::shared_ptr<BasicIdiomToolsWindow<Module>> BasicIdiomToolsWindow<Module>::create()
{
    return std::shared_ptr<BasicIdiomToolsWindow>(new BasicIdiomToolsWindow);
}

template<class Module> BasicIdiomToolsWindow<Module>::BasicIdiomToolsWindow() = default;

template<class Module>
std::shared_ptr<typename BasicIdiomToolsWindow<Module>::Application>
BasicIdiomToolsWindow<Module>::application() const
{
    return m_application.wrappedValue();
}

template<class Module> double BasicIdiomToolsWindow<Module>::scale() const
{
    return readInterface<Module>([] { return UIKit::Screen::main()->scale(); });
}

template<class Module> UIKit::InterfaceOrientation BasicIdiomToolsWindow<Module>::orientation() const
{
    IdiomToolsAccess<Module>::checkOrientationThread();
    return application()->statusBarOrientation();
}

template<class Module> bool BasicIdiomToolsWindow<Module>::isLandscape() const
{
    auto value = orientation();
    return value == UIKit::InterfaceOrientation::landscapeRight
        || value == UIKit::InterfaceOrientation::landscapeLeft;
}

template<class Module> bool BasicIdiomToolsWindow<Module>::isPortrait() const
{
    return !isLandscape();
}

template<class Module>
UIKit::UserInterfaceSizeClass BasicIdiomToolsWindow<Module>::horizontalSizeClass() const
{
    return readInterface<Module>([this] {
        auto window = application()->applicationWindow();
        return window ? window->traitCollection().horizontalSizeClass
                      : UIKit::UserInterfaceSizeClass::unspecified;
    });
}

template<class Module> UIKit::UserInterfaceSizeClass BasicIdiomToolsWindow<Module>::verticalSizeClass() const
{
    return readInterface<Module>([this] {
        auto window = application()->applicationWindow();
        return window ? window->traitCollection().verticalSizeClass
                      : UIKit::UserInterfaceSizeClass::unspecified;
    });
}

template<class Module> bool BasicIdiomToolsWindow<Module>::isHorizontalCompact() const
{
    return horizontalSizeClass() == UIKit::UserInterfaceSizeClass::compact;
}

template<class Module> bool BasicIdiomToolsWindow<Module>::isHorizontalRegular() const
{
    return horizontalSizeClass() == UIKit::UserInterfaceSizeClass::regular;
}

template<class Module> bool BasicIdiomToolsWindow<Module>::isVerticalCompact() const
{
    return verticalSizeClass() == UIKit::UserInterfaceSizeClass::compact;
}

template<class Module> bool BasicIdiomToolsWindow<Module>::isVerticalRegular() const
{
    return verticalSizeClass() == UIKit::UserInterfaceSizeClass::regular;
}

template<class Module> UIKit::EdgeInsets BasicIdiomToolsWindow<Module>::safeAreaInsets() const
{
    return readInterface<Module>([this] {
        auto window = application()->applicationWindow();
        if (!window || !window->rootViewController())
            return UIKit::EdgeInsets::zero();
        const auto& view = window->rootViewController()->view();
        return view ? view->safeAreaInsets() : UIKit::EdgeInsets::zero();
    });
}

} // namespace QVFrameworkCoreLogic
