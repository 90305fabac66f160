#pragma once

#include "Abacor/Device/IdiomToolsTypes.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/UIKit/Views/Window.h"

#include <memory>

namespace Abacor {

// The framework's copy of the split-screen mode: the same thresholds, read on the caller's thread.
class IdiomToolsSplitScreen : public Foundation::Object {
public:
    static std::shared_ptr<IdiomToolsSplitScreen> create();

    // The running app's mode: the framework's `Application` service's window (looked up at each read),
    // a device with the main screen's bounds, the main screen and the window facts' orientation.
    IdiomToolsSplitViewMode mode() const;
    // Full on anything but a pad, without a window, or for a window not narrower than the screen.
    // Otherwise the width ratio picks one third below 0.4 (when the live orientation is landscape) or
    // 0.45, then half below 0.6 when `isLandscape`, and two thirds above that.
    IdiomToolsSplitViewMode mode(const IdiomToolsDeviceType& device, const ScreenType& screen,
        const std::shared_ptr<UIKit::Window>& window, bool isLandscape) const;

protected:
    IdiomToolsSplitScreen() = default;
};

} // namespace Abacor
