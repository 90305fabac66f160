#pragma once

#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/UIKit/Views/Window.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsDeviceType.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsSplitViewMode.h"
#include "QVFrameworkCoreLogic/Device/ScreenType.h"

#include <memory>
#include <type_traits>

namespace QVFrameworkCoreLogic {

// Which share of the screen the app's window takes in split view, on a pad. Main-thread code: every
// member stops the program when called elsewhere.
class IdiomToolsSplitScreen : public Foundation::Object {
public:
    static std::shared_ptr<IdiomToolsSplitScreen> create();

    // The running app's mode: the `Application` service's window (looked up at each read), a device
    // made now, the main screen and the window facts' orientation.
    IdiomToolsSplitViewMode mode() const;
    // `mode(device, screen, window, isLandscape)` with the main screen.
    IdiomToolsSplitViewMode mode(const IdiomToolsDeviceType& device,
        const std::shared_ptr<UIKit::Window>& window, bool isLandscape) const;
    // Full on anything but a pad, without a window, or for a window not narrower than the screen.
    // Otherwise the width ratio picks one third below 0.4 (when the live orientation is landscape) or
    // 0.45, then half below 0.6 when `isLandscape`, and two thirds above that.
    IdiomToolsSplitViewMode mode(const IdiomToolsDeviceType& device, const ScreenType& screen,
        const std::shared_ptr<UIKit::Window>& window, bool isLandscape) const;

    // The shared split-screen object's mode.
    static IdiomToolsSplitViewMode splitScreenMode();

    // Calls and returns only the alternative of the running app's mode.
    template<class Full, class TwoThird, class Half, class OneThird>
    static std::invoke_result_t<Full&> value(
        Full&& full, TwoThird&& twoThird, Half&& half, OneThird&& oneThird)
    {
        switch (splitScreenMode()) {
        case IdiomToolsSplitViewMode::oneThird:
            return oneThird();
        case IdiomToolsSplitViewMode::half:
            return half();
        case IdiomToolsSplitViewMode::twoThird:
            return twoThird();
        case IdiomToolsSplitViewMode::full:
            break;
        }
        return full();
    }

protected:
    IdiomToolsSplitScreen() = default;
};

} // namespace QVFrameworkCoreLogic
