#pragma once

#include "OrvaneContracts/Services/Application.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/UIKit/Views/EdgeInsets.h"
#include "Platform/UIKit/Views/InterfaceOrientation.h"
#include "Platform/UIKit/Views/TraitCollection.h"
#include "QVFrameworkCoreLogic/Services/LazyDependency.h"

#include <memory>

namespace QVFrameworkCoreLogic {

// Facts of the application window, from the `Application` service (resolved on the first read that
// needs it, from the process-wide services, and kept) and the main screen.
//
// The orientation members are main-thread code and stop the program elsewhere. The other members
// may be called from any thread: they read on the main thread, and a caller on another thread waits
// for the main queue to do so (so never from a thread the main thread is waiting on).
class IdiomToolsWindow : public Foundation::Object {
public:
    static std::shared_ptr<IdiomToolsWindow> create();

    // Pixels per point of the main screen.
    double scale() const;

    // The application's status-bar orientation. Main thread only.
    UIKit::InterfaceOrientation orientation() const;
    // Landscape right or left. Main thread only.
    bool isLandscape() const;
    // Anything but landscape, so unknown counts as portrait. Main thread only.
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
    IdiomToolsWindow() = default;

private:
    std::shared_ptr<OrvaneContracts::Application> application() const;

    mutable LazyDependency<OrvaneContracts::Application> m_application;
};

} // namespace QVFrameworkCoreLogic
