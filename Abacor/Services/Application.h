#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Services/Service.h"
#include "Platform/CoreGraphics/Rect.h"
#include "Platform/Foundation/Files/URL.h"
#include "Platform/UIKit/Application/ApplicationDelegate.h"
#include "Platform/UIKit/Application/ApplicationState.h"
#include "Platform/UIKit/Views/InterfaceOrientation.h"
#include "Platform/UIKit/Views/Window.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Abacor {

// The running application as the framework's own service: the window, status bar, idle timer and URL
// opening. The framework's device facts and equation views read it from the framework's container.
// What a member gives on failure is the implementation's (DefaultApplication's).
class ABACOR_EXPORT Application : public virtual Service {
public:
    // Open-external-URL options, keyed by the platform's option key texts.
    using OpenExternalURLOptions = std::map<std::string, std::any>;
    using OpenCompletionHandler = std::function<void(bool opened)>;

    virtual std::shared_ptr<UIKit::Window> applicationWindow() const = 0;
    virtual UIKit::ApplicationState applicationState() const = 0;
    virtual UIKit::InterfaceOrientation statusBarOrientation() const = 0;
    virtual CoreGraphics::Rect statusBarFrame() const = 0;
    virtual bool isIdleTimerDisabled() const = 0;
    virtual void setIdleTimerDisabled(bool disabled) = 0;
    virtual std::shared_ptr<UIKit::ApplicationDelegate> delegate() const = 0;
    virtual bool canOpenURL(const Foundation::URL& url) const = 0;
    // `completionHandler`, when given, learns whether the URL was opened.
    virtual void open(const Foundation::URL& url, const OpenExternalURLOptions& options,
        OpenCompletionHandler completionHandler)
        = 0;

    // Opens the URL without a completion handler. (An implementation that overrides the three-argument
    // `open` brings this one back into its scope with `using Application::open;`.)
    void open(const Foundation::URL& url, const OpenExternalURLOptions& options)
    {
        open(url, options, nullptr);
    }

protected:
    Application() = default;
};

} // namespace Abacor
