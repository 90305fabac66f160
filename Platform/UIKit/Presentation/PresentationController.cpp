/*
 * Runs the blocks registered with a transition and supplies a presentation's default view, style,
 * traits and frame. ViewController, a friend of both classes, drives the coordinator: start runs
 * the queued animations and finish the completions. The presentation's answers are worked out on
 * each call from weakly held controllers and the container, with a fallback for when these are
 * gone.
 */
#include "Platform/UIKit/Presentation/PresentationController.h"

#include "Platform/Dispatch/Queue.h"

namespace UIKit {

TransitionCoordinator::TransitionCoordinator(
    bool animated, double duration, std::shared_ptr<View> containerView)
    : m_animated(animated)
    , m_duration(animated ? duration : 0)
    , m_containerView(std::move(containerView))
{ }

bool TransitionCoordinator::animateAlongsideTransition(Block animation, Block completion)
{
    // Queued even when the transition has already started, since completions wait for finish.
    if (completion)
        m_completions.push_back(std::move(completion));
    if (!animation)
        return true;
    if (!m_started) {
        m_animations.push_back(std::move(animation));
        return true;
    }
    // Late: it runs now, as one more animation of the transition.
    if (m_animated)
        View::animate(m_duration, [&] { animation(*this); });
    else
        animation(*this);
    return true;
}

void TransitionCoordinator::start()
{
    // Set before the blocks run, so an animation registered from inside one runs at once instead
    // of joining a queue that has already been taken.
    m_started = true;
    auto animations = std::move(m_animations);
    m_animations.clear();
    auto run = [&] {
        for (auto& animation : animations)
            animation(*this);
    };
    if (m_animated)
        View::animate(m_duration, run);
    else
        run();
}

void TransitionCoordinator::finish()
{
    // Looping over a local list keeps the iteration valid if a completion registers another, which
    // would grow m_completions.
    auto completions = std::move(m_completions);
    m_completions.clear();
    for (auto& completion : completions)
        completion(*this);
}

PresentationController::PresentationController(
    const std::shared_ptr<ViewController>& presented, const std::shared_ptr<ViewController>& presenting)
    : m_presented(presented)
    , m_presenting(presenting)
{ }

std::shared_ptr<View> PresentationController::presentedView() const
{
    auto presented = presentedViewController();
    return presented ? presented->view() : nullptr;
}

TraitCollection PresentationController::traitCollection() const
{
    // The container's traits win once it exists; the presenter stands in before that, and default
    // traits if it is gone.
    if (m_containerView)
        return m_containerView->traitCollection();
    auto presenting = presentingViewController();
    return presenting ? presenting->traitCollection() : TraitCollection();
}

ModalPresentationStyle PresentationController::presentationStyle() const
{
    auto presented = presentedViewController();
    return presented ? presented->modalPresentationStyle() : ModalPresentationStyle::fullScreen;
}

ModalPresentationStyle PresentationController::adaptivePresentationStyle() const
{
    // Goes through the virtual overload, so a subclass that overrides only the one taking traits
    // changes both answers.
    return adaptivePresentationStyle(traitCollection());
}

ModalPresentationStyle PresentationController::adaptivePresentationStyle(const TraitCollection&) const
{
    return presentationStyle();
}

CoreGraphics::Size PresentationController::preferredContentSize() const
{
    auto presented = presentedViewController();
    return presented ? presented->preferredContentSize() : CoreGraphics::Size {};
}

CoreGraphics::Rect PresentationController::frameOfPresentedViewInContainerView() const
{
    // In the container's own coordinates, so the presented view fills it unless a subclass returns
    // a smaller frame.
    return m_containerView ? m_containerView->bounds() : CoreGraphics::Rect::zero();
}

} // namespace UIKit
