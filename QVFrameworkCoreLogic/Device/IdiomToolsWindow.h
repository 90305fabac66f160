#pragma once

#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/UIKit/Views/EdgeInsets.h"
#include "Platform/UIKit/Views/InterfaceOrientation.h"
#include "Platform/UIKit/Views/TraitCollection.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsAccess.h"

#include <memory>

namespace QVFrameworkCoreLogic {

// Facts of the application window, from the module's `Application` service (resolved on the first
// read that needs it and kept) and the main screen, read as the module's IdiomToolsAccess says: the
// shared frameworks' copy reads on the main thread and its orientation members are main-thread code;
// the framework's copy reads on the caller's thread. Members are defined in
// IdiomToolsWindowImplementation.h and instantiated once per module.
template<class Module> class BasicIdiomToolsWindow : public Foundation::Object {
public:
    using Application = typename IdiomToolsAccess<Module>::Application;

    static std::shared_ptr<BasicIdiomToolsWindow> create();

    // Pixels per point of the main screen.
    double scale() const;

    // The application's status-bar orientation.
    UIKit::InterfaceOrientation orientation() const;
    // Landscape right or left.
    bool isLandscape() const;
    // Anything but landscape, so unknown counts as portrait.
    bool isPortrait() const;

    // The application window's size classes; unspecified when there is no window.
    UIKit::UserInterfaceSizeClass horizontalSizeClass() const;
    UIKit::UserInterfaceSizeClass verticalSizeClass() const;
    bool isHorizontalCompact() const;
    bool isHorizontalRegular() const;
    bool isVerticalCompact() const;
    bool isVerticalRegular() const;

    // The safe-area insets of the window's root view controller's view (loaded if needed); zero when
    // there is no window or no root view controller.
    UIKit::EdgeInsets safeAreaInsets() const;

protected:
    BasicIdiomToolsWindow();

private:
    std::shared_ptr<Application> application() const;

    mutable typename IdiomToolsAccess<Module>::ApplicationSlot m_application;
};

extern template class BasicIdiomToolsWindow<Orvane::SharedFrameworksModule>;

using IdiomToolsWindow = BasicIdiomToolsWindow<Orvane::SharedFrameworksModule>;

} // namespace QVFrameworkCoreLogic
