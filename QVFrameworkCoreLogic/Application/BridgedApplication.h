#pragma once

#include "OrvaneContracts/Services/Application.h"
#include "Platform/Foundation/Files/URL.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "QVFrameworkCoreLogic/Services/Dependency.h"

#include <memory>

namespace QVFrameworkCoreLogic {

// The `Application` service for host code that reaches classes by run-time name
// ("QVFrameworkCoreLogic.BridgedApplication"): it resolves the registered service when it is made
// (a missing one stops the program) and forwards to it. Main-thread code: the constructor and every
// member stop the program when called elsewhere.
class BridgedApplication : public Foundation::Object {
public:
    static std::shared_ptr<BridgedApplication> create();

    std::shared_ptr<UIKit::Window> applicationWindow() const;
    UIKit::ApplicationState applicationState() const;
    UIKit::InterfaceOrientation statusBarOrientation() const;
    bool isIdleTimerDisabled() const;
    void setIsIdleTimerDisabled(bool disabled);
    bool canOpenURL(const Foundation::URL& url) const;
    // One open request with no options and no completion.
    void open(const Foundation::URL& url);
    // The completion, absent or not, is passed on as it is.
    void open(const Foundation::URL& url, const OrvaneContracts::Application::OpenExternalURLOptions& options,
        OrvaneContracts::Application::OpenCompletionHandler completionHandler);

protected:
    BridgedApplication();

private:
    Dependency<OrvaneContracts::Application> m_application;
};

} // namespace QVFrameworkCoreLogic
