#pragma once

#include "Abacor/Device/IdiomToolsSplitScreen.h"
#include "Abacor/Device/IdiomToolsTypes.h"
#include "Abacor/Device/IdiomToolsWindow.h"
#include "Platform/Foundation/Object.h"
#include "Platform/UIKit/EdgeInsets.h"
#include "Platform/UIKit/InterfaceOrientation.h"
#include "Platform/UIKit/TraitCollection.h"
#include "Platform/UIKit/UserInterfaceIdiom.h"
#include "Platform/UIKit/Window.h"

#include <memory>
#include <string>

namespace Abacor {

// The framework's copy of the device, system and window facts, over its own four shared objects
// (made on first use, from any thread, and kept). Every read runs on the caller's thread.
class IdiomTools : public Foundation::Object {
public:
    static std::shared_ptr<IdiomTools> create();

    static const std::shared_ptr<IdiomToolsOS>& os();
    static const std::shared_ptr<IdiomToolsWindow>& window();
    // Made with the main screen's bounds of its first use, which it keeps.
    static const std::shared_ptr<IdiomToolsDeviceType>& device();
    static const std::shared_ptr<IdiomToolsSplitScreen>& splitScreen();

    static IdiomToolsScreenDiagonal screenDiagonal();
    static UIKit::UserInterfaceIdiom userInterfaceIdiom();
    static bool isPhone();
    static bool isPad();
    static bool isVision();
    // "iPad" on a pad, "iPhone" on anything else.
    static std::string analyticsDescription();

    static double scale();
    static UIKit::InterfaceOrientation orientation();
    static bool isPortrait();
    static bool isLandscape();
    static UIKit::UserInterfaceSizeClass horizontalSizeClass();
    static UIKit::UserInterfaceSizeClass verticalSizeClass();
    static bool isHorizontalCompact();
    static bool isHorizontalRegular();
    static bool isVerticalCompact();
    static bool isVerticalRegular();
    static UIKit::EdgeInsets safeAreaInsets();

    static IdiomToolsSplitViewMode splitScreenMode();
    static IdiomToolsSplitViewMode splitScreenMode(const IdiomToolsDeviceType& device,
        const ScreenType& screen, const std::shared_ptr<UIKit::Window>& window, bool isLandscape);

protected:
    IdiomTools() = default;
};

} // namespace Abacor
