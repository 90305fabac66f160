#pragma once

#include "Abacor/Services/Application.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/UIKit/Views/EdgeInsets.h"
#include "Platform/UIKit/Views/InterfaceOrientation.h"
#include "Platform/UIKit/Views/TraitCollection.h"

#include <memory>
#include <mutex>

namespace Abacor {

// The framework's copy of the window facts: the framework's `Application` service (resolved on the
// first read that needs it, under the object's lock, and kept) and the main screen, read on the
// caller's thread without any thread check.
class IdiomToolsWindow : public Foundation::Object {
public:
    static std::shared_ptr<IdiomToolsWindow> create();

    double scale() const;
    UIKit::InterfaceOrientation orientation() const;
    // Landscape right or left.
    bool isLandscape() const;
    // Anything but landscape, so unknown counts as portrait.
    bool isPortrait() const;
    // Unspecified when there is no window.
    UIKit::UserInterfaceSizeClass horizontalSizeClass() const;
    UIKit::UserInterfaceSizeClass verticalSizeClass() const;
    bool isHorizontalCompact() const;
    bool isHorizontalRegular() const;
    bool isVerticalCompact() const;
    bool isVerticalRegular() const;
    // Zero when there is no window or no root view controller.
    UIKit::EdgeInsets safeAreaInsets() const;

protected:
    IdiomToolsWindow() = default;

private:
    std::shared_ptr<Application> application() const;

    mutable std::mutex m_mutex;
    mutable std::shared_ptr<Application> m_application;
};

} // namespace Abacor
