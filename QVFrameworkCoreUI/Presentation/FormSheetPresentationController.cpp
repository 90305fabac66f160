/*
 * Sizes and places a presented view over a background view inside the container. Layout starts in
 * `containerViewWillLayoutSubviews`; the sheet's rectangle comes from the container bounds,
 * `preferredContentSize` and the state of the shared `KeyboardManager`. A keyboard event doesn't
 * move the sheet directly: `keyboardManager` queues a container layout, which computes the frame
 * anew. The transition hooks put the background in, set its alpha alongside the transition and
 * take it out when an animated dismissal completes.
 */
#include "QVFrameworkCoreUI/Presentation/FormSheetPresentationController.h"

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/UIKit/Drawing/Color.h"
#include "QVFrameworkCoreLogic/Device/IdiomTools.h"
#include "QVFrameworkCoreUI/Controls/TapRecognizer.h"

#include <algorithm>
#include <cmath>

namespace QVFrameworkCoreUI {

namespace {

constexpr std::string_view kFile = "QVFrameworkCoreUI/FormSheetPresentationController";

} // namespace

FormSheetPresentationController::FormSheetPresentationController(
    const std::shared_ptr<UIKit::ViewController>& presented,
    const std::shared_ptr<UIKit::ViewController>& presenting, std::shared_ptr<UIKit::View> background)
    : UIKit::PresentationController(presented, presenting)
    , m_backgroundView(std::move(background))
{
    Dispatch::MainActor::checkIsolated(kFile);
    // A null background is replaced by a plain view, so the other methods use `m_backgroundView`
    // without a null check. The member is tested because the parameter has been moved from.
    if (!m_backgroundView)
        m_backgroundView = UIKit::View::create();
}

FormSheetPresentationController::~FormSheetPresentationController()
{
    // The raw pointer identifies the entry to drop; `shared_from_this` can't be used in a
    // destructor, when the last owner is already gone.
    KeyboardManager::shared()->remove(this);
}

void FormSheetPresentationController::setUp()
{
    // `shared_from_this` works only once a `shared_ptr` owns the object, so this can't move into
    // the constructor.
    KeyboardManager::shared()->add(std::dynamic_pointer_cast<KeyboardManagerDelegate>(shared_from_this()));
}

void FormSheetPresentationController::dimBackground()
{
    // This 0.3 belongs to the colour. The transitions set the view's own alpha to 0 or 1, and the
    // two multiply, so the dimming is 0.3 at full view alpha.
    m_backgroundView->setBackgroundColor(UIKit::Color::create(0, 0, 0, 0.3));
}

// For closures that may outlast the call: a strong capture stored with the background view, which
// this object owns, would close a reference cycle.
std::weak_ptr<FormSheetPresentationController> FormSheetPresentationController::weakSelf()
{
    return std::dynamic_pointer_cast<FormSheetPresentationController>(shared_from_this());
}

bool FormSheetPresentationController::showAsModalViewController() const
{
    // Both the corner radius and the sheet's frame branch on this answer, so an override changes
    // the two together. A tablet window narrow enough to be compact counts as modal too.
    Dispatch::MainActor::checkIsolated(kFile);
    return QVFrameworkCoreLogic::IdiomTools::device()->isPhone()
        || traitCollection().horizontalSizeClass == UIKit::UserInterfaceSizeClass::compact;
}

void FormSheetPresentationController::layoutBackgroundView()
{
    Dispatch::MainActor::checkIsolated(kFile);
    const auto& container = containerView();
    // The container's bounds, not its frame, because the background is its subview and is placed
    // in the container's own coordinates.
    m_backgroundView->setFrame(container ? container->bounds() : CoreGraphics::Rect::zero());
}

void FormSheetPresentationController::layoutPresentedView()
{
    Dispatch::MainActor::checkIsolated(kFile);
    auto view = presentedView();
    if (!view)
        return;
    view->setClipsToBounds(true);
    // Set on every pass, to 0 as well as 13, because the size class can change while the same view
    // stays presented. The clipping above keeps subviews from drawing past the rounded corners.
    view->layer()->setCornerRadius(showAsModalViewController() ? 0 : cornerRadius);
    view->setFrame(frameOfPresentedViewInContainerView());
}

UIKit::ModalPresentationStyle FormSheetPresentationController::presentationStyle(
    const UIKit::TraitCollection& traits) const
{
    return traits.horizontalSizeClass == UIKit::UserInterfaceSizeClass::regular
        ? UIKit::ModalPresentationStyle::overCurrentContext
        : UIKit::ModalPresentationStyle::fullScreen;
}

UIKit::ModalPresentationStyle FormSheetPresentationController::presentationStyle() const
{
    // Names the presentation itself, which this controller lays out; the overload with traits
    // names the style to adapt to.
    return UIKit::ModalPresentationStyle::custom;
}

UIKit::ModalPresentationStyle FormSheetPresentationController::adaptivePresentationStyle() const
{
    // Both adaptive overloads end in the virtual `presentationStyle(traits)`, so a subclass
    // changes the adaptation by overriding that one method.
    return presentationStyle(traitCollection());
}

UIKit::ModalPresentationStyle FormSheetPresentationController::adaptivePresentationStyle(
    const UIKit::TraitCollection& traits) const
{
    return presentationStyle(traits);
}

CoreGraphics::Size FormSheetPresentationController::preferredContentSize() const
{
    auto presented = presentedViewController();
    const CoreGraphics::Size size = presented ? presented->preferredContentSize() : CoreGraphics::Size {};
    // The default needs both dimensions to be zero; a preferred size of 300 x 0 is returned as it
    // is. Without a presented controller the size is zero too and the default applies.
    if (size.width == 0 && size.height == 0)
        return defaultSize;
    return size;
}

CoreGraphics::Rect FormSheetPresentationController::frameOfPresentedViewInContainerView() const
{
    const auto& container = containerView();
    if (!container)
        return CoreGraphics::Rect::zero();
    const CoreGraphics::Rect bounds = container->bounds();
    if (showAsModalViewController())
        return bounds;
    const CoreGraphics::Size preferred = preferredContentSize();
    const double containerWidth = bounds.size.width;
    const double containerHeight = bounds.size.height;
    const double width = std::min(containerWidth, preferred.width);
    // Rounded to whole points: a 1025-point container and a 540-point sheet leave 485, half is
    // 242.5, and x becomes 243.
    const double x = std::round((containerWidth - width) * 0.5);
    const auto& keyboard = *KeyboardManager::shared();
    // The manager's flag already turns false at will-hide, so the layout that follows that event
    // centres the sheet again. In this branch the preferred height isn't consulted: a 768-point
    // container with a 352-point keyboard gives 768 - 352 - 40 = 376.
    if (keyboard.isKeyboardVisible()) {
        // The stored frame, screen coordinates; a keyboard taller than the room leaves no sheet.
        const double height = std::max(
            0.0, containerHeight - keyboard.keyboardInfo()->endFrame().size.height - keyboardFreeSpace);
        return { x, keyboardSheetTop, width, height };
    }
    // With the default size in a 1024 x 768 container, the height stays 620 and y is (768 - 620) /
    // 2 = 74.
    const double height = std::min(containerHeight, preferred.height);
    return { x, std::round((containerHeight - height) * 0.5), width, height };
}

void FormSheetPresentationController::containerViewWillLayoutSubviews()
{
    UIKit::PresentationController::containerViewWillLayoutSubviews();
    layoutBackgroundView();
    layoutPresentedView();
}

void FormSheetPresentationController::keyboardManager(KeyboardManager& /*manager*/,
    KeyBoardDisplayAction /*action*/, const std::shared_ptr<const KeyboardManagerInfo>& info)
{
    Dispatch::MainActor::checkIsolated(kFile);
    // One turn later, outside the keyboard manager's call.
    auto self = std::dynamic_pointer_cast<FormSheetPresentationController>(shared_from_this());
    // Strong captures keep the controller alive until the queued turn and hold on to this event's
    // duration and curve, even if a later event has replaced the manager's info. The frame itself
    // is computed from the manager's state at that later time.
    Dispatch::Queue::main()->async([self, info] {
        auto container = self->containerView();
        if (!container)
            return;
        info->animateAlongSide([container] {
            // `layoutIfNeeded` acts only on a pending layout, so it is requested first. Running it
            // inside the animation block is what makes the new frames animate.
            container->setNeedsLayout();
            container->layoutIfNeeded();
        });
    });
}

void FormSheetPresentationController::backgroundTapped()
{
    // The delegate is called before `dismissOnBackgroundTap()` is read, so it can still switch the
    // dismissal off from its callback.
    if (auto delegate = backgroundDelegate())
        delegate->formSheetPresentationControllerDidTapBackground(*this);
    if (dismissOnBackgroundTap()) {
        if (auto presenting = presentingViewController())
            presenting->dismiss(true);
    }
}

void FormSheetPresentationController::presentationTransitionWillBegin()
{
    Dispatch::MainActor::checkIsolated(kFile);
    const auto& container = containerView();
    if (!container)
        return;
    addTapRecognizer(*m_backgroundView, [weak = weakSelf()](TapRecognizer&) {
        if (auto self = weak.lock())
            self->backgroundTapped();
    });
    container->addSubview(m_backgroundView);
    // Sized at once, so the background covers the container before the first layout pass.
    layoutBackgroundView();
    auto presented = presentedViewController();
    auto coordinator = presented ? presented->transitionCoordinator() : nullptr;
    if (coordinator) {
        coordinator->animateAlongsideTransition(
            [weak = weakSelf()](UIKit::TransitionCoordinator&) {
                if (auto self = weak.lock())
                    self->m_backgroundView->setAlpha(1);
            },
            nullptr);
    } else {
        // With no coordinator there is nothing to animate along with, so the same end value is set
        // directly.
        m_backgroundView->setAlpha(1);
    }
}

void FormSheetPresentationController::dismissalTransitionWillBegin()
{
    Dispatch::MainActor::checkIsolated(kFile);
    auto presented = presentedViewController();
    auto coordinator = presented ? presented->transitionCoordinator() : nullptr;
    if (!coordinator) {
        m_backgroundView->setAlpha(0);
        return;
    }
    // The first closure runs alongside the transition, the second on its completion. Removing the
    // view any earlier would cut the fade short.
    coordinator->animateAlongsideTransition(
        [weak = weakSelf()](UIKit::TransitionCoordinator&) {
            if (auto self = weak.lock())
                self->m_backgroundView->setAlpha(0);
        },
        [weak = weakSelf()](UIKit::TransitionCoordinator&) {
            // Also after a cancelled transition.
            if (auto self = weak.lock())
                self->m_backgroundView->removeFromSuperview();
        });
}

} // namespace QVFrameworkCoreUI
