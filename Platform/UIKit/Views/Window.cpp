#include "Platform/UIKit/Views/Window.h"

#include "Platform/UIKit/Application/Application.h"

namespace UIKit {

Window::Window(CoreGraphics::Rect frame)
    : View(frame)
{
    m_isWindow = true;
    View::setHidden(true);
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (controller == m_rootViewController)
        return;
    if (auto rootView = m_rootView.lock(); rootView && rootView->superview().get() == this)
        rootView->removeFromSuperview();
    m_rootView.reset();
    m_rootViewController = std::move(controller);
    installRootView();
}

void Window::setHidden(bool hidden)
{
    View::setHidden(hidden);
    layer()->setContextRoot(!hidden);
    installRootView();
}

void Window::makeKeyAndVisible()
{
    setHidden(false);
    if (auto self = std::static_pointer_cast<Window>(sharedView()))
        Application::shared()->setKeyWindow(self);
}

bool Window::isKeyWindow() const
{
    return Application::shared()->isKeyWindow(std::static_pointer_cast<Window>(sharedView()));
}

void Window::installRootView()
{
    if (isHidden() || !m_rootViewController)
        return;
    const auto& view = m_rootViewController->view();
    if (!view || view->superview().get() == this)
        return;
    view->setFrame(bounds());
    m_rootView = view;
    addSubview(view);
}

void Window::layoutSubviews()
{
    if (auto rootView = m_rootView.lock(); rootView && rootView->superview().get() == this)
        rootView->setFrame(bounds());
    View::layoutSubviews();
}

} // namespace UIKit
