/*
 * Ties a navigation stack's status bar to its top controller, and registers the class under one
 * name during static initialisation, for creation by run-time name and for archives.
 */
#include "QVFrameworkCoreUI/Controls/NavigationController.h"

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/Foundation/Coding/ArchiveClassRegistry.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

namespace QVFrameworkCoreUI {

namespace {

constexpr std::string_view kFile = "QVFrameworkCoreUI/NavigationController";

// Archives carry this name, so changing it cuts off those already written.
constexpr std::string_view kRuntimeName = "QVNavigationController";

// Calls create() without a root, so an instance made by name starts with an empty stack.
const Foundation::RuntimeClassRegistration s_runtimeClass(
    std::string(kRuntimeName), [] { return NavigationController::create(); });

// Exists only so that its initialiser runs the registration; the value is never read.
[[maybe_unused]] const bool s_archiveClassRegistered = [] {
    Foundation::ArchiveClassRegistry::shared().registerClass<NavigationController>();
    return true;
}();

} // namespace

std::shared_ptr<NavigationController> NavigationController::create(
    std::shared_ptr<UIKit::ViewController> root)
{
    auto controller = std::make_shared<NavigationController>();
    // A null root is skipped, as it would otherwise become a null entry in the stack.
    if (root)
        controller->setViewControllers({ std::move(root) }, false);
    return controller;
}

const Foundation::ArchiveClass& NavigationController::archiveClass()
{
    // Built on the first call, so it is ready even during static initialisation. Superclasses run
    // from nearest to root.
    static const Foundation::ArchiveClass archiveClass(std::string(kRuntimeName),
        { "UINavigationController", "UIViewController", "UIResponder", "NSObject" });
    return archiveClass;
}

std::shared_ptr<NavigationController> NavigationController::initWithCoder(Foundation::KeyedUnarchiver& coder)
{
    // Uses new because std::make_shared cannot reach the protected constructor.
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
