#pragma once

#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"

#include <memory>

namespace UIKit {

// The view at the top of an app's view tree, showing its root view controller's view.
class Window final : public View {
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
    void setRootViewController(std::shared_ptr<ViewController> controller)
    {
        m_rootViewController = std::move(controller);
    }

private:
    explicit Window(CoreGraphics::Rect frame)
        : View(frame)
    { }

    std::shared_ptr<ViewController> m_rootViewController;
};

} // namespace UIKit
