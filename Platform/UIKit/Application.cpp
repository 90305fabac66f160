/*
 * Hands out the process-wide application object, passes URL requests to the installed opener and
 * puts the object back to its defaults.
 */
#include "Platform/UIKit/Application.h"

#include "Platform/Dispatch/Queue.h"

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
    // A missing opener is reported too, as false. The handler is queued, not called here, so it
    // does not run inside the caller's call to open.
    if (completionHandler)
        Dispatch::Queue::main()->async(
            [completionHandler = std::move(completionHandler), opened] { completionHandler(opened); });
}

void Application::reset()
{
    // A new field needs a line here as well, or its value carries over to the next user of the
    // shared object.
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
