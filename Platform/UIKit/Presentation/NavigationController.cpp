/*
 * Keeps a stack of child controllers and shows the last one's view beneath a navigation bar.
 * Pushing and popping build a changed copy of the stack and pass it to setViewControllers, the one
 * place that alters m_stack; it updates the parent links and calls show when the top differs.
 * While the view is not loaded, show does nothing, and viewDidLoad later shows whatever is then on
 * top. The bar's own hidden flag is the state that is archived and restored.
 */
#include "Platform/UIKit/Presentation/NavigationController.h"

#include "Platform/Foundation/Coding/ArchiveClassRegistry.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"

#include <algorithm>

namespace UIKit {

namespace {

constexpr std::string_view kBarHiddenKey = "UINavigationBarHidden";

// A platform class: every safe unarchiving may build it.
[[maybe_unused]] const bool s_registered = [] {
    Foundation::ArchiveClassRegistry::shared().registerClass<NavigationController>();
    return true;
}();

} // namespace

const Foundation::ArchiveClass& NavigationController::archiveClass()
{
    static const Foundation::ArchiveClass archiveClass(
        "UINavigationController", { "UIViewController", "UIResponder", "NSObject" });
    return archiveClass;
}

NavigationController::NavigationController(Foundation::KeyedUnarchiver& coder)
    : ViewController(coder)
{
    m_navigationBar->setHidden(coder.decodeBool(kBarHiddenKey));
}

void NavigationController::encodeWithCoder(Foundation::KeyedArchiver& coder) const
{
    coder.encodeBool(isNavigationBarHidden(), kBarHiddenKey);
}

std::shared_ptr<NavigationController> NavigationController::initWithCoder(Foundation::KeyedUnarchiver& coder)
{
    return std::shared_ptr<NavigationController>(new NavigationController(coder));
}

std::shared_ptr<NavigationController> NavigationController::create(std::shared_ptr<ViewController> root)
{
    // The root is added once a shared pointer owns the controller, because setViewControllers
    // hands sharedController() to each new child.
    auto controller = std::make_shared<NavigationController>();
    if (root)
        controller->setViewControllers({ std::move(root) }, false);
    return controller;
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const
{
    if (auto presented = presentedViewController())
        return presented;
    return topViewController();
}

void NavigationController::setViewControllers(
    std::vector<std::shared_ptr<ViewController>> controllers, bool animated)
{
    // The old top is set aside so that it stays a child until show has run its disappearance
    // hooks. Going from A, B, C to A, the loop below detaches B, and C is detached at the very
    // end.
    auto outgoing = topViewController();
    for (const auto& old : m_stack) {
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end() && old != outgoing) {
            old->willMoveToParent(nullptr);
            old->removeFromParent();
        }
    }
    m_stack.clear();
    for (const auto& controller : controllers) {
        // Nulls and repeats are dropped and the first occurrence keeps its place: A, B, A becomes
        // A, B with B on top.
        if (!controller || std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end())
            continue;
        // A controller kept from the old stack is already a child, so it is not added or notified
        // again.
        if (controller->parent().get() != this) {
            addChild(controller);
            controller->didMoveToParent(sharedController());
        }
        m_stack.push_back(controller);
    }
    auto incoming = topViewController();
    // Changing only the controllers below the top runs no appearance hooks.
    if (incoming != outgoing)
        show(incoming, outgoing, animated);
    // After a push the old top is still in the stack, so it remains a child.
    if (outgoing && std::find(m_stack.begin(), m_stack.end(), outgoing) == m_stack.end()) {
        outgoing->willMoveToParent(nullptr);
        outgoing->removeFromParent();
    }
}

void NavigationController::pushViewController(
    const std::shared_ptr<ViewController>& controller, bool animated)
{
    if (!controller || std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end())
        return;
    // The change is made on a copy, since setViewControllers compares the new list with m_stack to
    // find what leaves.
    auto stack = m_stack;
    stack.push_back(controller);
    setViewControllers(std::move(stack), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated)
{
    if (m_stack.size() < 2)
        return nullptr;
    auto popped = m_stack.back();
    auto stack = m_stack;
    stack.pop_back();
    setViewControllers(std::move(stack), animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated)
{
    if (m_stack.size() < 2)
        return {};
    // Copied before the stack shrinks: from A, B, C the result is B, C.
    std::vector<std::shared_ptr<ViewController>> popped(m_stack.begin() + 1, m_stack.end());
    setViewControllers({ m_stack.front() }, animated);
    return popped;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    m_navigationBar->setHidden(hidden);
    // The check avoids loading the view merely to lay it out.
    if (isViewLoaded())
        view()->setNeedsLayout();
}

void NavigationController::show(const std::shared_ptr<ViewController>& incoming,
    const std::shared_ptr<ViewController>& outgoing, bool animated)
{
    if (!isViewLoaded())
        return;
    // The disappearance hooks run only for a view that is actually in this controller's view.
    if (outgoing && outgoing->isViewLoaded() && outgoing->viewIfLoaded()->superview() == view()) {
        outgoing->viewWillDisappear(animated);
        outgoing->viewIfLoaded()->removeFromSuperview();
        outgoing->viewDidDisappear(animated);
    }
    if (incoming) {
        incoming->viewWillAppear(animated);
        view()->insertSubviewBelow(incoming->view(), m_navigationBar.get());
        // Sizes the view of topViewController(), not of `incoming`, so m_stack must already hold
        // the new stack when show is called.
        layoutContent();
        incoming->viewDidAppear(animated);
    }
}

void NavigationController::viewDidLoad()
{
    // The bar has to be a subview first, as show inserts the content below it.
    view()->addSubview(m_navigationBar);
    show(topViewController(), nullptr, false);
}

void NavigationController::viewDidLayoutSubviews()
{
    layoutContent();
}

void NavigationController::layoutContent()
{
    if (!isViewLoaded())
        return;
    auto bounds = view()->bounds();
    auto insets = view()->safeAreaInsets();
    // The bar starts under the top inset: with bounds 320 wide at origin 0, 0 and an inset of 20,
    // its frame is 0, 20, 320, 44.
    m_navigationBar->setFrame(
        { bounds.origin.x, bounds.origin.y + insets.top, bounds.size.width, NavigationBar::defaultHeight });
    // The content gets the full bounds whether or not the bar is hidden, so a visible bar overlaps
    // it.
    if (auto top = topViewController(); top && top->isViewLoaded())
        top->viewIfLoaded()->setFrame(bounds);
}

} // namespace UIKit
