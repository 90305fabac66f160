#include "QVFrameworkCoreUI/Controls/NavigationController.h"

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/Foundation/RuntimeClass.h"

namespace QVFrameworkCoreUI {

namespace {

constexpr std::string_view kFile = "QVFrameworkCoreUI/NavigationController";

const Foundation::RuntimeClassRegistration s_runtimeClass(
    "QVNavigationController", [] { return NavigationController::create(); });

} // namespace

std::shared_ptr<NavigationController> NavigationController::create(std::shared_ptr<UIKit::ViewController> root)
{
    auto controller = std::make_shared<NavigationController>();
    if (root)
        controller->setViewControllers({ std::move(root) }, false);
    return controller;
}

std::shared_ptr<NavigationController> NavigationController::initWithCoder(Foundation::KeyedUnarchiver& coder)
{
    return std::shared_ptr<NavigationController>(new NavigationController(coder));
}

UIKit::StatusBarAnimation NavigationController::preferredStatusBarUpdateAnimation() const
{
    Dispatch::MainActor::checkIsolated(kFile);
    if (auto top = topViewController())
        return top->preferredStatusBarUpdateAnimation();
    return UIKit::StatusBarAnimation::slide;
}

std::shared_ptr<UIKit::ViewController> NavigationController::childForStatusBarStyle() const
{
    Dispatch::MainActor::checkIsolated(kFile);
    return topViewController();
}

std::shared_ptr<UIKit::ViewController> NavigationController::childForStatusBarHidden() const
{
    Dispatch::MainActor::checkIsolated(kFile);
    return topViewController();
}

} // namespace QVFrameworkCoreUI
