/*
 * Passes application queries and open requests on to a service held since construction, keeping no
 * application state of its own. Each member checks for the main actor before it touches the
 * service, so a call from elsewhere stops before reaching it. Instances come from create(), which
 * the run-time name registration uses as well.
 */
#include "QVFrameworkCoreLogic/Application/BridgedApplication.h"

#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

namespace QVFrameworkCoreLogic {

namespace {

// The factory is a lambda, so registering the name makes no instance; the thread check and the
// service lookup wait until the lambda is called.
const Foundation::RuntimeClassRegistration s_runtimeClass(
    "QVFrameworkCoreLogic.BridgedApplication", [] { return BridgedApplication::create(); });

// The thread is checked before the service is resolved.
OrvaneContracts::ServiceIdentifier::KeyPath checkedOnMain()
{
    Dispatch::MainActor::preconditionIsolated();
    return OrvaneContracts::ServiceIdentifier::default_;
}

} // namespace

std::shared_ptr<BridgedApplication> BridgedApplication::create()
{
    // std::make_shared cannot reach the protected constructor, so the object is allocated here and
    // owned by the shared_ptr at once.
    return std::shared_ptr<BridgedApplication>(new BridgedApplication);
}

// Members are initialised before the constructor body runs, so a check in the body would come too
// late; as the member's argument, it runs first.
BridgedApplication::BridgedApplication()
    : m_application(checkedOnMain())
{ }

std::shared_ptr<UIKit::Window> BridgedApplication::applicationWindow() const
{
    Dispatch::MainActor::preconditionIsolated();
    return m_application->applicationWindow();
}

UIKit::ApplicationState BridgedApplication::applicationState() const
{
    Dispatch::MainActor::preconditionIsolated();
    return m_application->applicationState();
}

UIKit::InterfaceOrientation BridgedApplication::statusBarOrientation() const
{
    Dispatch::MainActor::preconditionIsolated();
    return m_application->statusBarOrientation();
}

bool BridgedApplication::isIdleTimerDisabled() const
{
    Dispatch::MainActor::preconditionIsolated();
    return m_application->isIdleTimerDisabled();
}

void BridgedApplication::setIsIdleTimerDisabled(bool disabled)
{
    Dispatch::MainActor::preconditionIsolated();
    m_application->setIdleTimerDisabled(disabled);
}

bool BridgedApplication::canOpenURL(const Foundation::URL& url) const
{
    Dispatch::MainActor::preconditionIsolated();
    return m_application->canOpenURL(url);
}

void BridgedApplication::open(const Foundation::URL& url)
{
    Dispatch::MainActor::preconditionIsolated();
    // No handler is passed, so a caller that needs the outcome has to use the other overload.
    m_application->open(url, {});
}

void BridgedApplication::open(const Foundation::URL& url,
    const OrvaneContracts::Application::OpenExternalURLOptions& options,
    OrvaneContracts::Application::OpenCompletionHandler completionHandler)
{
    Dispatch::MainActor::preconditionIsolated();
    m_application->open(url, options, std::move(completionHandler));
}

} // namespace QVFrameworkCoreLogic
