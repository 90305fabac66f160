/*
 * Answers questions about the running application by forwarding to one application object held for
 * this object's life. Most calls pass straight through and keep no state here. The window and
 * status-bar queries instead search the application's current windows or connected scenes on each
 * call, so their answers can change between calls.
 */
#include "Abacor/Services/DefaultApplication.h"

namespace Abacor {

std::shared_ptr<DefaultApplication> DefaultApplication::create()
{
    return std::make_shared<DefaultApplication>(UIKit::Application::shared());
}

DefaultApplication::DefaultApplication(std::shared_ptr<UIKit::Application> application)
    : m_application(std::move(application))
{ }

std::shared_ptr<UIKit::Window> DefaultApplication::applicationWindow() const
{
    if (auto delegate = m_application->delegate()) {
        // The outer test asks only whether the delegate answers; a null window inside the answer
        // is returned as it is, without trying the key window.
        if (auto window = delegate->window())
            return *window;
    }
    for (const auto& window : m_application->windows()) {
        if (m_application->isKeyWindow(window))
            return window;
    }
    return nullptr;
}

UIKit::ApplicationState DefaultApplication::applicationState() const
{
    return m_application->applicationState();
}

std::shared_ptr<UIKit::WindowScene> DefaultApplication::firstWindowScene() const
{
    for (const auto& scene : m_application->connectedScenes()) {
        // Connected scenes may be of other kinds; the cast gives null for those and the search
        // goes on.
        if (auto windowScene = std::dynamic_pointer_cast<UIKit::WindowScene>(scene))
            return windowScene;
    }
    return nullptr;
}

UIKit::InterfaceOrientation DefaultApplication::statusBarOrientation() const
{
    auto scene = firstWindowScene();
    return scene ? scene->interfaceOrientation() : UIKit::InterfaceOrientation::unknown;
}

CoreGraphics::Rect DefaultApplication::statusBarFrame() const
{
    auto scene = firstWindowScene();
    // The scene is tested first, since asking a null scene for its manager would crash.
    if (!scene || !scene->statusBarManager())
        return CoreGraphics::Rect::zero();
    return scene->statusBarManager()->statusBarFrame();
}

bool DefaultApplication::isIdleTimerDisabled() const
{
    return m_application->isIdleTimerDisabled();
}

void DefaultApplication::setIdleTimerDisabled(bool disabled)
{
    m_application->setIdleTimerDisabled(disabled);
}

std::shared_ptr<UIKit::ApplicationDelegate> DefaultApplication::delegate() const
{
    return m_application->delegate();
}

bool DefaultApplication::canOpenURL(const Foundation::URL& url) const
{
    return m_application->canOpenURL(url);
}

void DefaultApplication::open(const Foundation::URL& url, const OpenExternalURLOptions& options,
    OpenCompletionHandler completionHandler)
{
    m_application->open(url, options, std::move(completionHandler));
}

} // namespace Abacor
