#include "QVFrameworkCoreLogic/Device/ScreenType.h"

#include "Platform/UIKit/Application/Screen.h"

namespace QVFrameworkCoreLogic {

PlatformScreen::PlatformScreen(std::shared_ptr<UIKit::Screen> screen)
    : m_screen(std::move(screen))
{ }

PlatformScreen::PlatformScreen()
    : m_screen(UIKit::Screen::main())
{ }

CoreGraphics::Rect PlatformScreen::bounds() const
{
    return m_screen->bounds();
}

} // namespace QVFrameworkCoreLogic
