#pragma once

#include "Platform/UIKit/Presentation/PresentationController.h"
#include "Platform/UIKit/Views/View.h"
#include "QVFrameworkCoreUI/Presentation/KeyboardManager.h"

#include <memory>

namespace QVFrameworkCoreUI {

class FormSheetPresentationController;

// Told of every tap on a form sheet's background (whether or not the tap dismisses).
class FormSheetPresentationControllerBackgroundDelegate {
public:
    virtual ~FormSheetPresentationControllerBackgroundDelegate() = default;
    virtual void formSheetPresentationControllerDidTapBackground(FormSheetPresentationController& controller)
        = 0;

protected:
    FormSheetPresentationControllerBackgroundDelegate() = default;
};

// A custom presentation: the presented controller's view as a centred sheet of its preferred size
// (540 x 620 when it gives none) over a dimming background view that fills the container; on phones
// and in a compact horizontal size class the sheet fills the container. While the keyboard is up the
// sheet sits 25 points from the top and ends 40 points above the keyboard; each keyboard event lays
// the container out again, one main-loop turn later, with the keyboard's animation. A tap on the
// background tells the background delegate and, unless switched off, dismisses.
//
// Made in two steps, by `create`: the constructor, then the set-up that needs the finished object
// (the registration with KeyboardManager::shared(), which holds it weakly). A subclass passes itself
// as T. Main thread.
class FormSheetPresentationController : public UIKit::PresentationController, public KeyboardManagerDelegate {
public:
    static constexpr CoreGraphics::Size defaultSize { 540, 620 };
    static constexpr double cornerRadius = 13;
    static constexpr double keyboardSheetTop = 25;
    static constexpr double keyboardFreeSpace = 40;

    // The designated form: `background` is used as the caller made it.
    template<class T = FormSheetPresentationController, class... Args>
    static std::shared_ptr<T> create(const std::shared_ptr<UIKit::ViewController>& presented,
        const std::shared_ptr<UIKit::ViewController>& presenting, std::shared_ptr<UIKit::View> background,
        Args&&... args)
    {
        auto controller
            = std::make_shared<T>(presented, presenting, std::move(background), std::forward<Args>(args)...);
        controller->setUp();
        return controller;
    }
    // The short form: a plain background view, dimmed to black at alpha 0.3.
    template<class T = FormSheetPresentationController>
    static std::shared_ptr<T> create(const std::shared_ptr<UIKit::ViewController>& presented,
        const std::shared_ptr<UIKit::ViewController>& presenting)
    {
        auto controller = create<T>(presented, presenting, UIKit::View::create());
        controller->dimBackground();
        return controller;
    }

    // Use `create`: the controller hears the keyboard only after its set-up.
    FormSheetPresentationController(const std::shared_ptr<UIKit::ViewController>& presented,
        const std::shared_ptr<UIKit::ViewController>& presenting, std::shared_ptr<UIKit::View> background);
    ~FormSheetPresentationController() override;

    const std::shared_ptr<UIKit::View>& backgroundView() const noexcept { return m_backgroundView; }
    virtual bool dismissOnBackgroundTap() const { return m_dismissOnBackgroundTap; }
    virtual void setDismissOnBackgroundTap(bool dismiss) { m_dismissOnBackgroundTap = dismiss; }
    virtual std::shared_ptr<FormSheetPresentationControllerBackgroundDelegate> backgroundDelegate() const
    {
        return m_backgroundDelegate.lock();
    }
    // Held weakly.
    virtual void setBackgroundDelegate(
        std::weak_ptr<FormSheetPresentationControllerBackgroundDelegate> delegate)
    {
        m_backgroundDelegate = std::move(delegate);
    }

    void keyboardManager(KeyboardManager& manager, KeyBoardDisplayAction action,
        const std::shared_ptr<const KeyboardManagerInfo>& info) override;
    // On a phone, or in a compact horizontal size class: the sheet fills the container.
    virtual bool showAsModalViewController() const;
    virtual void layoutBackgroundView();
    virtual void layoutPresentedView();
    // Over current context in a regular horizontal size class, else full screen.
    virtual UIKit::ModalPresentationStyle presentationStyle(const UIKit::TraitCollection& traits) const;

    UIKit::ModalPresentationStyle presentationStyle() const override;
    UIKit::ModalPresentationStyle adaptivePresentationStyle() const override;
    UIKit::ModalPresentationStyle adaptivePresentationStyle(
        const UIKit::TraitCollection& traits) const override;
    CoreGraphics::Size preferredContentSize() const override;
    CoreGraphics::Rect frameOfPresentedViewInContainerView() const override;
    void containerViewWillLayoutSubviews() override;
    void presentationTransitionWillBegin() override;
    void dismissalTransitionWillBegin() override;

private:
    void setUp();
    void dimBackground();
    void backgroundTapped();
    std::weak_ptr<FormSheetPresentationController> weakSelf();

    std::shared_ptr<UIKit::View> m_backgroundView;
    bool m_dismissOnBackgroundTap = true;
    std::weak_ptr<FormSheetPresentationControllerBackgroundDelegate> m_backgroundDelegate;
};

} // namespace QVFrameworkCoreUI
