#pragma once

#include "Platform/UIKit/Views/View.h"
#include "Platform/UIKit/Presentation/ViewController.h"

#include <memory>

namespace UIKit {

// The view at the top of an app's view tree, showing its root view controller's view. A window
// starts hidden, as on the platform; once shown, its root controller's view is loaded and fills it,
// and its tree is laid out at the end of every main-loop turn that marked part of it.
class Window : public View {
public:
    static std::shared_ptr<Window> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero())
    {
        return std::shared_ptr<Window>(new Window(frame));
    }

    // May be null: a window shows nothing until it has one.
    const std::shared_ptr<ViewController>& rootViewController() const noexcept
    {
        return m_rootViewController;
    }
    // The previous root controller's view leaves the window; a shown window shows the new one's view
    // (loading it), a hidden one waits until it is shown.
    void setRootViewController(std::shared_ptr<ViewController> controller);

    void setHidden(bool hidden) override;
    // Shows the window and makes it the application's key window.
    void makeKeyAndVisible();
    bool isKeyWindow() const;

    // The root controller's view fills the window.
    void layoutSubviews() override;

protected:
    explicit Window(CoreGraphics::Rect frame);

private:
    void installRootView();

    std::shared_ptr<ViewController> m_rootViewController;
    std::weak_ptr<View> m_rootView;
};

} // namespace UIKit
