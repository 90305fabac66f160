#pragma once

#include "Platform/CoreGraphics/Rect.h"

#include <memory>

namespace UIKit {
class Screen;
}

namespace QVFrameworkCoreLogic {

// What the split-screen computation needs of a screen: its bounds in points.
class ScreenType {
public:
    virtual ~ScreenType() = default;
    virtual CoreGraphics::Rect bounds() const = 0;

protected:
    ScreenType() = default;
    ScreenType(const ScreenType&) = default;
    ScreenType& operator=(const ScreenType&) = default;
};

// The platform's screen as a ScreenType, by its own bounds.
class PlatformScreen final : public ScreenType {
public:
    explicit PlatformScreen(std::shared_ptr<UIKit::Screen> screen);
    // The main screen.
    PlatformScreen();

    CoreGraphics::Rect bounds() const override;
    const std::shared_ptr<UIKit::Screen>& screen() const noexcept { return m_screen; }

private:
    std::shared_ptr<UIKit::Screen> m_screen;
};

} // namespace QVFrameworkCoreLogic
