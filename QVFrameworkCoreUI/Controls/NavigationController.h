#pragma once

#include "Platform/UIKit/Presentation/NavigationController.h"

#include <memory>

namespace QVFrameworkCoreUI {

// A navigation controller whose status-bar appearance follows the controller on top of its stack
// (run-time name "QVNavigationController", which is also its archived class name, registered with the
// archive class registry). Main thread.
class NavigationController : public UIKit::NavigationController {
public:
    static std::shared_ptr<NavigationController> create(
        std::shared_ptr<UIKit::ViewController> root = nullptr);
    NavigationController() = default;

    // Archived with the platform's keys and none of its own.
    static const Foundation::ArchiveClass& archiveClass();
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }
    static std::shared_ptr<NavigationController> initWithCoder(Foundation::KeyedUnarchiver& coder);

    // The top controller's, or slide with an empty stack.
    UIKit::StatusBarAnimation preferredStatusBarUpdateAnimation() const override;
    // The top controller (none with an empty stack).
    std::shared_ptr<UIKit::ViewController> childForStatusBarStyle() const override;
    std::shared_ptr<UIKit::ViewController> childForStatusBarHidden() const override;

protected:
    explicit NavigationController(Foundation::KeyedUnarchiver& coder)
        : UIKit::NavigationController(coder)
    { }
};

} // namespace QVFrameworkCoreUI
