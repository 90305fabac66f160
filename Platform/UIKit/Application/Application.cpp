/*
 * Keeps the process-wide application object, forwards URL requests to the installed opener and
 * drives the lifecycle. The lifecycle methods pair a state change with a post to the default
 * notification center, and the order of the two differs by event.
 */
#include "Platform/UIKit/Application/Application.h"

#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/Runtime/NotificationCenter.h"
#include "Platform/UIKit/Application/ApplicationNotifications.h"

namespace UIKit {

const std::shared_ptr<Application>& Application::shared()
{
    static const std::shared_ptr<Application> application = std::make_shared<Application>();
    return application;
}

bool Application::canOpenURL(const Foundation::URL& url) const
{
    return m_urlOpener && m_urlOpener->canOpenURL(url);
}

void Application::open(const Foundation::URL& url, const OpenExternalURLOptions& options,
    std::function<void(bool success)> completionHandler)
{
    bool opened = m_urlOpener && m_urlOpener->open(url, options);
    // The outcome is captured by value, since open has returned by the time the handler runs.
    if (completionHandler)
        Dispatch::Queue::main()->async(
            [completionHandler = std::move(completionHandler), opened] { completionHandler(opened); });
}

namespace {

// A plain reference cannot supply the owning pointer that the sender needs, so it is taken from
// shared() once the addresses match.
void postFrom(const Application& application, const char* name)
{
    // The shared application is the sender; another one (a test's) is posted without one.
    std::shared_ptr<const void> sender;
    if (&application == Application::shared().get())
        sender = Application::shared();
    Foundation::NotificationCenter::defaultCenter().post(name, sender);
}

} // namespace

void Application::becomeActive()
{
    // The state changes before the post, so an observer that asks during it already sees active.
    m_applicationState = ApplicationState::active;
    postFrom(*this, ApplicationDidBecomeActiveNotification);
}

void Application::resignActive()
{
    // Posted first: this announces what is about to happen, and observers still see the old state.
    postFrom(*this, ApplicationWillResignActiveNotification);
    m_applicationState = ApplicationState::inactive;
}

void Application::receiveMemoryWarning()
{
    postFrom(*this, ApplicationDidReceiveMemoryWarningNotification);
}

void Application::reset()
{
    // The fields are assigned directly, so no lifecycle notification is posted, even when the
    // state goes from inactive to active.
    m_delegate.reset();
    m_applicationState = ApplicationState::active;
    m_windows.clear();
    m_keyWindow.reset();
    m_connectedScenes.clear();
    m_idleTimerDisabled = false;
    m_urlOpener.reset();
    m_preferredContentSizeCategory = ContentSizeCategory::large();
}

} // namespace UIKit
