#pragma once

#include "Platform/CoreGraphics/Rect.h"
#include "Platform/UIKit/Views/Responder.h"
#include "Platform/UIKit/Views/TraitCollection.h"
#include "Platform/UIKit/Views/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Foundation {
class KeyedUnarchiver;
}

namespace UIKit {

class NavigationController;
class PresentationController;
class TransitionCoordinator;
class ViewController;

// Raw values as the platform's.
enum class ModalPresentationStyle {
    automatic = -2,
    none = -1,
    fullScreen = 0,
    pageSheet = 1,
    formSheet = 2,
    currentContext = 3,
    custom = 4,
    overFullScreen = 5,
    overCurrentContext = 6,
    popover = 7,
};

// Raw values as the platform's.
enum class StatusBarAnimation { none = 0, fade = 1, slide = 2 };
enum class StatusBarStyle { default_ = 0, lightContent = 1, darkContent = 3 };

// What makes the presentation controller of a custom presentation (modalPresentationStyle custom).
class ViewControllerTransitioningDelegate {
public:
    virtual ~ViewControllerTransitioningDelegate() = default;
    // Null: the default presentation controller.
    virtual std::shared_ptr<PresentationController> presentationController(
        const std::shared_ptr<ViewController>& presented, const std::shared_ptr<ViewController>& presenting,
        const std::shared_ptr<ViewController>& source)
        = 0;

protected:
    ViewControllerTransitioningDelegate() = default;
};

// A presentation the toolkit refused (the platform only logs these): the controller asked to present,
// the one it was to present, and the platform's wording of why. Each goes to Swift::report
// (Platform/Swift/Diagnostics.h) with this as its detail and the text "Warning: <reason>".
struct PresentationRefusal {
    std::shared_ptr<ViewController> presenting;
    std::shared_ptr<ViewController> presented;
    std::string reason;
};

// A screen the app presents. Reference type (made shared, so that its view can find it); main
// thread only. Its view is made on first use (`loadView`, then `viewDidLoad`), as on the platform.
//
// Containment: child controllers (addChild, removeFromParent, with the willMove/didMove hooks the
// caller sends as on the platform). Presentation: `present` puts the presented controller's view in a
// container view over the presenter's window, through a presentation controller (the default one, or
// for the custom style the one the transitioning delegate makes); `dismiss` takes it away again. Both
// finish later: on the next main-loop turn, or for an animated transition when its 0.3 s have passed
// on the main loop's clock; then the appearance hooks and the completion run.
class ViewController : public Responder {
public:
    ViewController() = default;
    ~ViewController() override;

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

    // None until set (an empty title is a title).
    const std::optional<std::string>& title() const noexcept { return m_title; }
    void setTitle(std::optional<std::string> title) { m_title = std::move(title); }
    CoreGraphics::Size preferredContentSize() const noexcept { return m_preferredContentSize; }
    void setPreferredContentSize(CoreGraphics::Size size) { m_preferredContentSize = size; }

    // Hooks: after the view was loaded; around each layoutSubviews of the view; after the view's
    // traits changed; around the view's appearing and disappearing by presentation or navigation.
    virtual void viewDidLoad() { }
    virtual void viewWillLayoutSubviews() { }
    virtual void viewDidLayoutSubviews() { }
    virtual void traitCollectionDidChange(const TraitCollection& /*previous*/) { }
    virtual void viewWillAppear(bool /*animated*/) { }
    virtual void viewDidAppear(bool /*animated*/) { }
    virtual void viewWillDisappear(bool /*animated*/) { }
    virtual void viewDidDisappear(bool /*animated*/) { }

    // Containment. addChild leaves another parent first and calls willMoveToParent(this); the caller
    // adds the child's view and calls didMoveToParent. removeFromParent calls didMoveToParent(null);
    // the caller calls willMoveToParent(null) and removes the view, as on the platform.
    void addChild(const std::shared_ptr<ViewController>& child);
    void removeFromParent();
    const std::vector<std::shared_ptr<ViewController>>& children() const noexcept { return m_children; }
    std::shared_ptr<ViewController> parent() const { return m_parent.lock(); }
    virtual void willMoveToParent(const std::shared_ptr<ViewController>& /*parent*/) { }
    virtual void didMoveToParent(const std::shared_ptr<ViewController>& /*parent*/) { }
    // The nearest navigation controller among this controller and its parents.
    std::shared_ptr<NavigationController> navigationController() const;

    // Presentation.
    ModalPresentationStyle modalPresentationStyle() const noexcept { return m_modalPresentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_modalPresentationStyle = style; }
    std::shared_ptr<ViewControllerTransitioningDelegate> transitioningDelegate() const
    {
        return m_transitioningDelegate.lock();
    }
    // Held weakly, as on the platform.
    void setTransitioningDelegate(std::weak_ptr<ViewControllerTransitioningDelegate> delegate)
    {
        m_transitioningDelegate = std::move(delegate);
    }
    // What this controller presents, and what presents it (set from `present` until its dismissal
    // ends).
    std::shared_ptr<ViewController> presentedViewController() const { return m_presented; }
    std::shared_ptr<ViewController> presentingViewController() const { return m_presenting.lock(); }
    // The presentation controller of this controller's presentation, while it is presented.
    std::shared_ptr<PresentationController> presentationController() const
    {
        return m_presentationController;
    }
    // The coordinator of the transition that presents or dismisses this controller, while it runs
    // (also asked of the presenter); none otherwise.
    std::shared_ptr<TransitionCoordinator> transitionCoordinator() const;
    bool isBeingPresented() const noexcept { return m_isBeingPresented; }
    bool isBeingDismissed() const noexcept { return m_isBeingDismissed; }

    // Presents `controller`. Refused (a PresentationRefusal is reported; nothing changes and the
    // completion never runs) when this controller already presents one, when `controller` is this
    // one, is already presented or is a child, or when this controller's view is in no window.
    void present(const std::shared_ptr<ViewController>& controller, bool animated,
        std::function<void()> completion = nullptr);
    // Dismisses what this controller presents (with everything that presents on top of it), or when
    // it presents nothing, this controller from its presenter. The completion runs when the
    // dismissal ended, or on the next main-loop turn when there was nothing to dismiss.
    void dismiss(bool animated, std::function<void()> completion = nullptr);

    // Status-bar appearance, as this controller prefers it; a child named by childForStatusBarStyle
    // or childForStatusBarHidden decides in its place.
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::default_; }
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual StatusBarAnimation preferredStatusBarUpdateAnimation() const { return StatusBarAnimation::fade; }
    virtual std::shared_ptr<ViewController> childForStatusBarStyle() const { return nullptr; }
    virtual std::shared_ptr<ViewController> childForStatusBarHidden() const { return nullptr; }

    // The superview of the controller's view.
    std::shared_ptr<Responder> next() const override;

protected:
    // A controller made from an archive starts as a new one; subclasses read their keys.
    explicit ViewController(Foundation::KeyedUnarchiver&) { }

    // Makes the view; the default is a plain view. An override calls setView.
    virtual void loadView();

    std::shared_ptr<ViewController> sharedController() const;

private:
    friend class PresentationController;
    void refuse(const std::shared_ptr<ViewController>& controller, std::string reason);
    void finishDismissal(const std::vector<std::shared_ptr<ViewController>>& chain, bool animated,
        std::function<void()> completion);

    std::shared_ptr<View> m_view;
    std::optional<std::string> m_title;
    CoreGraphics::Size m_preferredContentSize;
    std::vector<std::shared_ptr<ViewController>> m_children;
    std::weak_ptr<ViewController> m_parent;
    ModalPresentationStyle m_modalPresentationStyle = ModalPresentationStyle::automatic;
    std::weak_ptr<ViewControllerTransitioningDelegate> m_transitioningDelegate;
    std::shared_ptr<ViewController> m_presented;
    std::weak_ptr<ViewController> m_presenting;
    std::shared_ptr<PresentationController> m_presentationController;
    std::shared_ptr<TransitionCoordinator> m_transitionCoordinator;
    bool m_isBeingPresented = false;
    bool m_isBeingDismissed = false;
};

} // namespace UIKit
