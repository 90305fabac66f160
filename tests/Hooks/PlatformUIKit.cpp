// The process-wide hooks of Platform/UIKit a test may change only for its own length.
#include "Platform/Testing/ProcessHooks.h"
#include "Platform/UIKit/Application/Application.h"
#include "Platform/UIKit/Application/Device.h"
#include "Platform/UIKit/Layout/LayoutEngine.h"
#include "Platform/UIKit/Application/Screen.h"
#include "Platform/UIKit/Views/TraitCollection.h"

#include <string>

namespace {

// The constraint solver installs itself with the first constraint made active.
const Testing::WatchedProcessHook s_uiKitHooksLayoutEngine(
    "UIKit::LayoutEngine::installed",
    [] { return Testing::addressText(UIKit::LayoutEngine::installed().get()); }, "null");
// The current traits belong to the calling thread: the main thread's, where tests run.
const Testing::WatchedProcessHook s_uiKitHooksTraits("UIKit::TraitCollection::current", [] {
    auto traits = UIKit::TraitCollection::current();
    return std::to_string(static_cast<int>(traits.userInterfaceStyle)) + " "
        + std::to_string(static_cast<int>(traits.horizontalSizeClass)) + " "
        + std::to_string(static_cast<int>(traits.verticalSizeClass)) + " "
        + std::to_string(static_cast<int>(traits.userInterfaceIdiom)) + " "
        + std::to_string(traits.displayScale) + " " + traits.preferredContentSizeCategory.rawValue();
});

const Testing::WatchedProcessHook s_uiKitHooksScreen("UIKit::Screen::main bounds and scale", [] {
    const auto& screen = UIKit::Screen::main();
    auto bounds = screen->bounds();
    return std::to_string(bounds.origin.x) + " " + std::to_string(bounds.origin.y) + " "
        + std::to_string(bounds.size.width) + " " + std::to_string(bounds.size.height) + " @"
        + std::to_string(screen->scale());
});
const Testing::WatchedProcessHook s_uiKitHooksIdiom("UIKit::Device::current idiom",
    [] { return std::to_string(static_cast<int>(UIKit::Device::current()->userInterfaceIdiom())); });

// The application's windows and key window keep their view trees (and what those views hold)
// alive: a test that shows a window makes it key, and the test main puts back the ones it found.
const Testing::OwnedProcessHook s_uiKitHooksWindows([] {
    const auto& application = UIKit::Application::shared();
    return [windows = application->windows(), key = application->keyWindow()] {
        UIKit::Application::shared()->setWindows(windows);
        UIKit::Application::shared()->setKeyWindow(key);
    };
});
const Testing::WatchedProcessHook s_uiKitHooksApplicationState("UIKit::Application::shared state",
    [] { return std::to_string(static_cast<int>(UIKit::Application::shared()->applicationState())); });

} // namespace
