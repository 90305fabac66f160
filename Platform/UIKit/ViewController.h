#pragma once

#include "Platform/UIKit/View.h"

#include <memory>

namespace UIKit {

// A screen the app presents. Reference type; subclasses draw the content. Its view is made on first
// use (`loadView`), as on the platform.
class ViewController {
public:
    ViewController() = default;
    virtual ~ViewController() = default;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The controller's view, loading it first when it is not loaded yet (null only when an overriding
    // loadView set none).
    const std::shared_ptr<View>& view()
    {
        if (!m_view)
            loadView();
        return m_view;
    }
    bool isViewLoaded() const noexcept { return static_cast<bool>(m_view); }
    void setView(std::shared_ptr<View> view) { m_view = std::move(view); }

protected:
    // Makes the view; the default is a plain view. An override calls setView.
    virtual void loadView() { setView(View::create()); }

private:
    std::shared_ptr<View> m_view;
};

} // namespace UIKit
