#pragma once

#include "Platform/UIKit/Responder.h"
#include "Platform/UIKit/TraitCollection.h"
#include "Platform/UIKit/View.h"

#include <memory>

namespace Foundation {
class KeyedUnarchiver;
}

namespace UIKit {

// A screen the app presents. Reference type (made shared, so that its view can find it); main
// thread only. Its view is made on first use (`loadView`, then `viewDidLoad`), as on the platform.
class ViewController : public Responder {
public:
    ViewController() = default;

    // The controller's view, loading it first when it is not loaded yet (null only when an overriding
    // loadView set none).
    const std::shared_ptr<View>& view();
    const std::shared_ptr<View>& viewIfLoaded() const noexcept { return m_view; }
    bool isViewLoaded() const noexcept { return static_cast<bool>(m_view); }
    // The view becomes this controller's: its next responder, and the view whose traits and layout
    // the controller hears of.
    void setView(std::shared_ptr<View> view);

    // The traits of the loaded view; unspecified before it is loaded.
    TraitCollection traitCollection() const;

    // Hooks: after the view was loaded; around each layoutSubviews of the view; after the view's
    // traits changed.
    virtual void viewDidLoad() { }
    virtual void viewWillLayoutSubviews() { }
    virtual void viewDidLayoutSubviews() { }
    virtual void traitCollectionDidChange(const TraitCollection& /*previous*/) { }

    // The superview of the controller's view.
    std::shared_ptr<Responder> next() const override;

protected:
    // A controller made from an archive starts as a new one; subclasses read their keys.
    explicit ViewController(Foundation::KeyedUnarchiver&) { }

    // Makes the view; the default is a plain view. An override calls setView.
    virtual void loadView();

private:
    std::shared_ptr<View> m_view;
};

} // namespace UIKit
