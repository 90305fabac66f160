#pragma once

#include "Platform/UIKit/Views/EdgeInsets.h"
#include "Platform/UIKit/Views/InterfaceOrientation.h"
#include "Platform/UIKit/Views/TraitCollection.h"
#include "Platform/UIKit/Views/UserInterfaceIdiom.h"
#include "Platform/UIKit/Views/Window.h"
#include "QVFrameworkCoreLogic/Device/BasicIdiomTools.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsDeviceType.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsOS.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsScreenDiagonal.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsSplitScreen.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsSplitViewMode.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsWindow.h"
#include "QVFrameworkCoreLogic/Device/ScreenType.h"

#include <memory>
#include <string>
#include <type_traits>

namespace QVFrameworkCoreLogic {

// The device, system and window facts layout code asks for, over four shared objects made on first
// use (from any thread) and kept for the process. The forwarders keep the threading of the member
// they forward to: orientation, landscape and portrait checks and split-screen members are main-thread
// code; the rest may be called from any thread.
class IdiomTools : public BasicIdiomTools<IdiomTools> {
public:
    // Instances carry nothing; everything is class-level.
    static std::shared_ptr<IdiomTools> create();

    static const std::shared_ptr<IdiomToolsOS>& os();
    static const std::shared_ptr<IdiomToolsWindow>& window();
    // Made with the main screen's bounds of its first use, which it keeps.
    static const std::shared_ptr<IdiomToolsDeviceType>& device();
    static const std::shared_ptr<IdiomToolsSplitScreen>& splitScreen();

    using BasicIdiomTools::splitScreenMode;
    static IdiomToolsSplitViewMode splitScreenMode(
        const IdiomToolsDeviceType& device, const std::shared_ptr<UIKit::Window>& window, bool isLandscape);

    // Value pickers: each calls and returns only the chosen alternative.
    // `ipad` on a pad, otherwise `iphone`.
    template<class IPad, class IPhone>
    static std::invoke_result_t<IPad&> valueIpad(IPad&& ipad, IPhone&& iphone)
    {
        if (isPad())
            return ipad();
        return iphone();
    }
    // `landscape` when the window orientation is landscape, otherwise `portrait`. Main thread only.
    template<class Landscape, class Portrait>
    static std::invoke_result_t<Landscape&> valueLandscape(Landscape&& landscape, Portrait&& portrait)
    {
        if (window()->isLandscape())
            return landscape();
        return portrait();
    }
    // `compact` when the horizontal size class is compact, otherwise (also unspecified) `regular`.
    template<class Compact, class Regular>
    static std::invoke_result_t<Compact&> valueCompact(Compact&& compact, Regular&& regular)
    {
        if (horizontalSizeClass() == UIKit::UserInterfaceSizeClass::compact)
            return compact();
        return regular();
    }

protected:
    IdiomTools() = default;
};

} // namespace QVFrameworkCoreLogic
