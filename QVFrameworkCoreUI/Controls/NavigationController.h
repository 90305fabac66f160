#pragma once

#include "Platform/UIKit/NavigationController.h"

#include <memory>

namespace QVFrameworkCoreUI {

// A navigation controller whose status-bar appearance follows the controller on top of its stack
// (run-time name "QVNavigationController"). Main thread.
class NavigationController : public UIKit::NavigationController {
public:
    static std::shared_ptr<NavigationController> create(std::shared_ptr<UIKit::ViewController> root = nullptr);
    // Made from an archive, as the platform's (which reads no keys of its own here).
    static std::shared_ptr<NavigationController> initWithCoder(Foundation::KeyedUnarchiver& coder);
    NavigationController() = default;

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
