#pragma once

#include "Platform/UIKit/Presentation/ViewController.h"

#include <memory>

namespace SwiftUI {

// A view controller that shows a declarative view as its root view.
template<class Content> class HostingController : public UIKit::ViewController {
public:
    static std::shared_ptr<HostingController> create(Content rootView)
    {
        return std::shared_ptr<HostingController>(new HostingController(std::move(rootView)));
    }

    const Content& rootView() const noexcept { return m_rootView; }

private:
    explicit HostingController(Content rootView)
        : m_rootView(std::move(rootView))
    { }
    Content m_rootView;
};

} // namespace SwiftUI
