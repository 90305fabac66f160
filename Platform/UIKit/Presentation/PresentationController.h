#pragma once

#include "Platform/CoreGraphics/Rect.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/UIKit/Presentation/ViewController.h"
#include "Platform/UIKit/Views/TraitCollection.h"

#include <functional>
#include <memory>
#include <vector>

namespace UIKit {

// Runs one presentation or dismissal: what should be animated with it, and what should happen after.
// A coordinator exists from the start of `present`/`dismiss` until the transition ended (animated or
// not). Main thread only.
class TransitionCoordinator {
public:
    using Block = std::function<void(TransitionCoordinator&)>;

    TransitionCoordinator(bool animated, double duration, std::shared_ptr<View> containerView);

    bool isAnimated() const noexcept { return m_animated; }
    // Seconds; 0 when not animated.
    double transitionDuration() const noexcept { return m_duration; }
    // This toolkit's transitions are never interactive, so never cancelled.
    bool isInteractive() const noexcept { return false; }
    bool isCancelled() const noexcept { return false; }
    const std::shared_ptr<View>& containerView() const noexcept { return m_containerView; }

    // `animation` runs inside the transition's animation (at its start, or at once when the transition
    // already started: then for what remains of it), `completion` after the transition ended. Either
    // may be null. True: both were taken.
    bool animateAlongsideTransition(Block animation, Block completion);

private:
    friend class ViewController;
    void start();
    void finish();

    bool m_animated;
    double m_duration;
    std::shared_ptr<View> m_containerView;
    std::vector<Block> m_animations;
    std::vector<Block> m_completions;
    bool m_started = false;
};

// Manages how a presented controller's view is shown: in a container view over the presenter's
// window, at frameOfPresentedViewInContainerView. Subclasses make custom presentations (set the
// presented controller's style to custom and its transitioning delegate to one that makes them).
// Holds both controllers weakly (the presented controller holds it). Main thread only.
class PresentationController : public Foundation::Object,
                               public std::enable_shared_from_this<PresentationController> {
public:
    PresentationController(
        const std::shared_ptr<ViewController>& presented, const std::shared_ptr<ViewController>& presenting);
    ~PresentationController() override = default;
    PresentationController(const PresentationController&) = delete;
    PresentationController& operator=(const PresentationController&) = delete;

    std::shared_ptr<ViewController> presentedViewController() const { return m_presented.lock(); }
    std::shared_ptr<ViewController> presentingViewController() const { return m_presenting.lock(); }
    // The view the presentation happens in; none before the presentation starts.
    const std::shared_ptr<View>& containerView() const noexcept { return m_containerView; }
    // The presented controller's view (loaded), when there is one.
    virtual std::shared_ptr<View> presentedView() const;

    // The container's traits, or before there is one the presenter's.
    TraitCollection traitCollection() const;

    // The presented controller's style.
    virtual ModalPresentationStyle presentationStyle() const;
    // The style to adapt to: the base answers presentationStyle.
    virtual ModalPresentationStyle adaptivePresentationStyle() const;
    virtual ModalPresentationStyle adaptivePresentationStyle(const TraitCollection& traits) const;
    // The presented controller's.
    virtual CoreGraphics::Size preferredContentSize() const;
    // The base: the container's bounds (zero without a container).
    virtual CoreGraphics::Rect frameOfPresentedViewInContainerView() const;

    // Around each layout of the container view.
    virtual void containerViewWillLayoutSubviews() { }
    virtual void containerViewDidLayoutSubviews() { }
    // The transition's stages; `completed` is always true here (no transition is cancelled).
    virtual void presentationTransitionWillBegin() { }
    virtual void presentationTransitionDidEnd(bool /*completed*/) { }
    virtual void dismissalTransitionWillBegin() { }
    virtual void dismissalTransitionDidEnd(bool /*completed*/) { }

private:
    friend class ViewController;
    std::weak_ptr<ViewController> m_presented;
    std::weak_ptr<ViewController> m_presenting;
    std::shared_ptr<View> m_containerView;
};

} // namespace UIKit
