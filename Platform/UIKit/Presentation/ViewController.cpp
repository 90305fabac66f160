/*
 * Loads a controller's view on demand, links parents with children, and carries out modal
 * presentations and dismissals. A presentation checks its preconditions, links the two
 * controllers, puts a container view into the presenter's window and leaves the end of the
 * transition to a block on the main queue. A dismissal collects the chain of presented
 * controllers, starts each one's transition, and undoes the links in a second such block. Between
 * start and end, the two in-progress flags and the transition coordinator mark the transition as
 * running.
 */
#include "Platform/UIKit/Presentation/ViewController.h"

#include "Platform/Dispatch/Queue.h"
#include "Platform/Swift/Diagnostics.h"
#include "Platform/UIKit/Presentation/NavigationController.h"
#include "Platform/UIKit/Presentation/PresentationController.h"
#include "Platform/UIKit/Views/Window.h"

#include <algorithm>

namespace UIKit {

namespace {

// The platform's default length of a modal transition.
constexpr double transitionSeconds = 0.3;

// The view a presentation happens in: it fills the presenter's window and tells its presentation
// controller of each layout.
class ContainerView final : public View {
public:
    static std::shared_ptr<ContainerView> create(
        CoreGraphics::Rect frame, const std::shared_ptr<PresentationController>& controller)
    {
        auto view = std::shared_ptr<ContainerView>(new ContainerView(frame));
        view->m_controller = controller;
        return view;
    }

    void layoutSubviews() override
    {
        // Locked once for the whole pass, so the controller stays alive throughout and gets either
        // both calls or neither.
        auto controller = m_controller.lock();
        if (controller)
            controller->containerViewWillLayoutSubviews();
        View::layoutSubviews();
        if (controller)
            controller->containerViewDidLayoutSubviews();
    }

private:
    explicit ContainerView(CoreGraphics::Rect frame)
        : View(frame)
    { }
    std::weak_ptr<PresentationController> m_controller;
};

// Queues the block even when nothing is animated, so `present` and `dismiss` return to their
// caller before the closing hooks and the completion run.
void afterTransition(bool animated, std::function<void()> block)
{
    if (animated)
        Dispatch::Queue::main()->asyncAfter(
            Dispatch::Clock::fromSeconds(transitionSeconds), std::move(block));
    else
        Dispatch::Queue::main()->async(std::move(block));
}

} // namespace

ViewController::~ViewController() = default;

// `loadView` fills m_view through `setView`, before `viewDidLoad` runs, so a hook that calls
// `view()` gets the loaded view and doesn't start a second load. If `loadView` sets none, the hook
// is skipped and the next call tries again.
const std::shared_ptr<View>& ViewController::view()
{
    if (!m_view) {
        loadView();
        if (m_view)
            viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(std::shared_ptr<View> view)
{
    // The old view's link is cleared only while it still names this controller. A view that has
    // since been given to another controller keeps its newer link.
    if (m_view && m_view->m_viewController.lock().get() == this)
        m_view->m_viewController.reset();
    m_view = std::move(view);
    if (m_view)
        m_view->m_viewController = sharedController();
}

// Locking the weak pointer gives null, not an exception, while no shared pointer owns the
// controller, as during its construction. The const cast is needed because a const method gets a
// pointer to const.
std::shared_ptr<ViewController> ViewController::sharedController() const
{
    return std::static_pointer_cast<ViewController>(
        std::const_pointer_cast<Responder>(weak_from_this().lock()));
}

// Reads m_view rather than calling `view()`, so that asking for traits doesn't load the view.
TraitCollection ViewController::traitCollection() const
{
    return m_view ? m_view->traitCollection() : TraitCollection();
}

std::shared_ptr<Responder> ViewController::next() const
{
    return m_view ? m_view->superview() : nullptr;
}

void ViewController::loadView()
{
    setView(View::create());
}

void ViewController::addChild(const std::shared_ptr<ViewController>& child)
{
    if (!child || child.get() == this)
        return;
    // Adding a child to its present parent again does nothing, so m_children gets no duplicate and
    // no hook runs.
    if (child->parent().get() == this)
        return;
    if (child->parent())
        child->removeFromParent();
    // The hook runs before the link is made, so `parent()` is still null inside it.
    child->willMoveToParent(sharedController());
    m_children.push_back(child);
    child->m_parent = sharedController();
}

void ViewController::removeFromParent()
{
    auto parent = m_parent.lock();
    if (!parent)
        return;
    // The parent's list may hold the last strong reference to this controller. This local one
    // keeps it alive through the erase and the hook below.
    auto self = sharedController();
    std::erase(parent->m_children, self);
    m_parent.reset();
    didMoveToParent(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const
{
    for (auto controller = sharedController(); controller; controller = controller->parent()) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(controller))
            return navigation;
    }
    return nullptr;
}

std::shared_ptr<TransitionCoordinator> ViewController::transitionCoordinator() const
{
    // The controller's own transition comes before that of the controller it presents.
    if (m_transitionCoordinator)
        return m_transitionCoordinator;
    if (m_presented && m_presented->m_transitionCoordinator)
        return m_presented->m_transitionCoordinator;
    return nullptr;
}

void ViewController::refuse(const std::shared_ptr<ViewController>& controller, std::string reason)
{
    // Built before the reason is moved into the refusal below.
    std::string text = "Warning: " + reason;
    Swift::report(
        { std::move(text), PresentationRefusal { sharedController(), controller, std::move(reason) } });
}

void ViewController::present(
    const std::shared_ptr<ViewController>& controller, bool animated, std::function<void()> completion)
{
    if (!controller)
        return;
    auto self = sharedController();
    if (controller == self)
        return refuse(controller, "Application tried to present modally a view controller on itself.");
    if (m_presented)
        return refuse(controller,
            "Attempt to present a view controller on a view controller which is already presenting another.");
    if (controller->presentingViewController() || controller->parent())
        return refuse(controller,
            "Application tried to present modally a view controller that is already being presented or is a "
            "child.");
    // Uses the loaded view only: a presenter whose view was never loaded is refused, not loaded
    // here.
    auto window = m_view ? m_view->window() : nullptr;
    if (!window)
        return refuse(controller,
            "Attempt to present a view controller on a view controller whose view is not in the window "
            "hierarchy.");

    // A custom style without a live delegate, or whose delegate returns null, falls back to the
    // default presentation controller.
    std::shared_ptr<PresentationController> presentation;
    if (controller->modalPresentationStyle() == ModalPresentationStyle::custom) {
        if (auto delegate = controller->transitioningDelegate())
            presentation = delegate->presentationController(controller, self, self);
    }
    if (!presentation)
        presentation = std::make_shared<PresentationController>(controller, self);

    // The presenter owns what it presents, and the link back is weak, so the two don't keep each
    // other alive.
    m_presented = controller;
    controller->m_presenting = self;
    controller->m_presentationController = presentation;
    controller->m_isBeingPresented = true;

    // The container is in the window and known to the presentation controller, and the coordinator
    // is set, before `presentationTransitionWillBegin`, so that hook can use them.
    auto container = ContainerView::create(window->bounds(), presentation);
    presentation->m_containerView = container;
    window->addSubview(container);
    auto coordinator = std::make_shared<TransitionCoordinator>(animated, transitionSeconds, container);
    controller->m_transitionCoordinator = coordinator;

    presentation->presentationTransitionWillBegin();
    if (auto presentedView = presentation->presentedView()) {
        container->addSubview(presentedView);
        presentedView->setFrame(presentation->frameOfPresentedViewInContainerView());
    }
    // Only a fullScreen presentation sends the presenter disappearance hooks. The answer is
    // captured once, so the will and did calls stay paired even if the style changes meanwhile.
    bool coversPresenter = controller->modalPresentationStyle() == ModalPresentationStyle::fullScreen;
    controller->viewWillAppear(animated);
    if (coversPresenter)
        viewWillDisappear(animated);
    coordinator->start();
    afterTransition(
        animated, [self, controller, animated, coversPresenter, completion = std::move(completion)] {
            // The coordinator and the flag are cleared before the hooks and the completion, so a
            // `dismiss` called from one of them isn't refused because of this presentation.
            auto transition = std::exchange(controller->m_transitionCoordinator, nullptr);
            controller->m_isBeingPresented = false;
            if (transition)
                transition->finish();
            if (auto presentationController = controller->m_presentationController)
                presentationController->presentationTransitionDidEnd(true);
            controller->viewDidAppear(animated);
            if (coversPresenter)
                self->viewDidDisappear(animated);
            if (completion)
                completion();
        });
}

void ViewController::dismiss(bool animated, std::function<void()> completion)
{
    // If A presents B and B presents C, then A's `dismiss` removes B and C, B's removes C, and
    // C's, which presents nothing, goes through its presenter B and removes C.
    auto presenter = m_presented ? sharedController() : presentingViewController();
    if (!presenter) {
        if (completion)
            Dispatch::Queue::main()->async(std::move(completion));
        return;
    }
    // Bottom to top: what the presenter presents, and what each of those presents.
    std::vector<std::shared_ptr<ViewController>> chain;
    for (auto controller = presenter->m_presented; controller; controller = controller->m_presented)
        chain.push_back(controller);
    if (chain.front()->m_isBeingDismissed || chain.front()->m_isBeingPresented) {
        presenter->refuse(chain.front(),
            "Attempt to dismiss a view controller while a presentation or dismiss is in progress.");
        return;
    }
    // The topmost controller goes first: for a chain of B and C, C is told before B.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        auto& controller = *it;
        controller->m_isBeingDismissed = true;
        auto container = controller->m_presentationController
            ? controller->m_presentationController->containerView()
            : nullptr;
        controller->m_transitionCoordinator
            = std::make_shared<TransitionCoordinator>(animated, transitionSeconds, container);
        if (controller->m_presentationController)
            controller->m_presentationController->dismissalTransitionWillBegin();
        controller->viewWillDisappear(animated);
        controller->m_transitionCoordinator->start();
    }
    presenter->finishDismissal(chain, animated, std::move(completion));
}

void ViewController::finishDismissal(const std::vector<std::shared_ptr<ViewController>>& chain, bool animated,
    std::function<void()> completion)
{
    auto self = sharedController();
    // Only the bottom controller of the chain lies directly over the presenter, so its style alone
    // decides whether the presenter appears again.
    bool coveredPresenter = chain.front()->modalPresentationStyle() == ModalPresentationStyle::fullScreen;
    if (coveredPresenter)
        viewWillAppear(animated);
    // The copied chain keeps each controller alive after its presenter lets go of it below.
    afterTransition(animated, [self, chain, animated, coveredPresenter, completion = std::move(completion)] {
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const auto& controller = *it;
            auto presentation = std::exchange(controller->m_presentationController, nullptr);
            // The view is taken out only if it is still directly in this container; one that was
            // moved elsewhere stays there.
            if (controller->m_view && presentation
                && controller->m_view->superview() == presentation->containerView())
                controller->m_view->removeFromSuperview();
            if (presentation && presentation->containerView())
                presentation->containerView()->removeFromSuperview();
            auto transition = std::exchange(controller->m_transitionCoordinator, nullptr);
            if (transition)
                transition->finish();
            if (presentation)
                presentation->dismissalTransitionDidEnd(true);
            if (auto presenting = controller->m_presenting.lock())
                presenting->m_presented.reset();
            controller->m_presenting.reset();
            controller->m_isBeingDismissed = false;
            controller->viewDidDisappear(animated);
        }
        if (coveredPresenter)
            self->viewDidAppear(animated);
        if (completion)
            completion();
    });
}

} // namespace UIKit
