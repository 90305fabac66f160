#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Services/Application.h"
#include "Platform/UIKit/Application/Application.h"

#include <memory>

namespace Abacor {

// The framework's Application service over the shared application object, which it takes when it
// is made and holds for its life. Main thread only, as the application object is. None of these fail:
// each gives what the application object gives.
class ABACOR_EXPORT DefaultApplication final : public Application {
public:
    static std::shared_ptr<DefaultApplication> create();
    explicit DefaultApplication(std::shared_ptr<UIKit::Application> application);

    // The delegate's window when the delegate answers the window request (even with none); otherwise
    // the first of the application's windows that is the key window, or none.
    std::shared_ptr<UIKit::Window> applicationWindow() const override;
    UIKit::ApplicationState applicationState() const override;
    // Of the first window scene among the connected scenes: its orientation (unknown without one)
    // and its status-bar manager's frame (zero without either).
    UIKit::InterfaceOrientation statusBarOrientation() const override;
    CoreGraphics::Rect statusBarFrame() const override;
    bool isIdleTimerDisabled() const override;
    void setIdleTimerDisabled(bool disabled) override;
    std::shared_ptr<UIKit::ApplicationDelegate> delegate() const override;
    bool canOpenURL(const Foundation::URL& url) const override;
    void open(const Foundation::URL& url, const OpenExternalURLOptions& options,
        OpenCompletionHandler completionHandler) override;
    using Application::open;

private:
    std::shared_ptr<UIKit::WindowScene> firstWindowScene() const;

    const std::shared_ptr<UIKit::Application> m_application;
};

} // namespace Abacor
