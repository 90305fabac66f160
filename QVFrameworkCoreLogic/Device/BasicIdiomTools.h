/*
 * Gives layout and analytics code static functions for device, window and split-screen facts,
 * while the answers come from objects that the template argument supplies. A class derives from
 * BasicIdiomTools with itself as Facts, as IdiomTools does, and each call goes through that
 * class's static accessors to the shared object. Nothing is cached here, so threading rules and
 * the freshness of a value are those of the object behind the accessor. The accessors must return
 * non-null pointers, since the results are dereferenced unchecked.
 */
#pragma once

#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/UIKit/Views/EdgeInsets.h"
#include "Platform/UIKit/Views/InterfaceOrientation.h"
#include "Platform/UIKit/Views/TraitCollection.h"
#include "Platform/UIKit/Views/UserInterfaceIdiom.h"
#include "Platform/UIKit/Views/Window.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsDeviceType.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsScreenDiagonal.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsSplitViewMode.h"
#include "QVFrameworkCoreLogic/Device/ScreenType.h"

#include <memory>
#include <string>

namespace QVFrameworkCoreLogic {

// The class-level forwarders of the device facts, over the shared objects `Facts` provides
// (`device()`, `window()`, `splitScreen()`). The module's facts and the framework's older copy have
// objects of their own (they differ in threading) and the same forwarders.
template<class Facts> class BasicIdiomTools : public Foundation::Object {
public:
    // Facts may still be incomplete when this base class is instantiated: member bodies of a
    // template are compiled only when used, by which time the deriving class is complete.
    static IdiomToolsScreenDiagonal screenDiagonal() { return Facts::device()->screenDiagonal(); }
    static UIKit::UserInterfaceIdiom userInterfaceIdiom() { return Facts::device()->userInterfaceIdiom(); }
    static bool isPhone() { return Facts::device()->isPhone(); }
    // analyticsDescription() and IdiomTools::valueIpad branch on this alone, so any device for
    // which it is false gets the phone alternative.
    static bool isPad() { return Facts::device()->isPad(); }
    static bool isVision() { return Facts::device()->isVision(); }
    // "iPad" on a pad, "iPhone" on anything else.
    static std::string analyticsDescription() { return isPad() ? "iPad" : "iPhone"; }

    static double scale() { return Facts::window()->scale(); }
    static UIKit::InterfaceOrientation orientation() { return Facts::window()->orientation(); }
    static bool isPortrait() { return Facts::window()->isPortrait(); }
    static bool isLandscape() { return Facts::window()->isLandscape(); }
    // IdiomTools::valueCompact compares this result with compact only, so an unspecified class
    // takes its regular branch.
    static UIKit::UserInterfaceSizeClass horizontalSizeClass()
    {
        return Facts::window()->horizontalSizeClass();
    }
    static UIKit::UserInterfaceSizeClass verticalSizeClass() { return Facts::window()->verticalSizeClass(); }
    static bool isHorizontalCompact() { return Facts::window()->isHorizontalCompact(); }
    static bool isHorizontalRegular() { return Facts::window()->isHorizontalRegular(); }
    static bool isVerticalCompact() { return Facts::window()->isVerticalCompact(); }
    static bool isVerticalRegular() { return Facts::window()->isVerticalRegular(); }
    static UIKit::EdgeInsets safeAreaInsets() { return Facts::window()->safeAreaInsets(); }

    static IdiomToolsSplitViewMode splitScreenMode() { return Facts::splitScreen()->mode(); }
    // A deriving class that declares its own splitScreenMode hides both of these overloads unless
    // it adds a using-declaration, as IdiomTools does.
    static IdiomToolsSplitViewMode splitScreenMode(const IdiomToolsDeviceType& device,
        const ScreenType& screen, const std::shared_ptr<UIKit::Window>& window, bool isLandscape)
    {
        return Facts::splitScreen()->mode(device, screen, window, isLandscape);
    }

protected:
    BasicIdiomTools() = default;
};

} // namespace QVFrameworkCoreLogic
