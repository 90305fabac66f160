/*
 * Checks how a sheet controller sizes, rounds, dims and dismisses a presented view controller, by
 * running real presentations in a window. The fixture wires a root, a sheet and a delegate; show()
 * presents the sheet, the delegate builds the controller under test and keeps it in `made`, and
 * the tests then read frames and states from it. The device idiom and the keyboard state live
 * outside the fixture, so they are set before show() and put back afterwards. Deferred work runs
 * when a test drains the main loop or advances the fake clock.
 */
#include "KeyboardTestSupport.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/UIKit/Application/Device.h"
#include "Platform/UIKit/Input/GestureRecognizer.h"
#include "Platform/UIKit/Views/Window.h"
#include "QVFrameworkCoreUI/Presentation/FormSheetPresentationController.h"

#include <gtest/gtest.h>
#include <memory>

using namespace QVFrameworkCoreUI;
using CoreGraphics::Rect;
using UIKit::ModalPresentationStyle;
using UIKit::UserInterfaceSizeClass;
using UIKit::ViewController;

namespace {

class SheetDelegate : public UIKit::ViewControllerTransitioningDelegate,
                      public FormSheetPresentationControllerBackgroundDelegate {
public:
    std::shared_ptr<UIKit::PresentationController> presentationController(
        const std::shared_ptr<ViewController>& presented, const std::shared_ptr<ViewController>& presenting,
        const std::shared_ptr<ViewController>&) override
    {
        // Each presentation replaces `made`, so after show() it refers to the controller of the
        // latest one. The strong reference keeps that controller readable after the sheet is
        // dismissed.
        made = FormSheetPresentationController::create(presented, presenting);
        made->setBackgroundDelegate(
            std::static_pointer_cast<FormSheetPresentationControllerBackgroundDelegate>(
                std::static_pointer_cast<SheetDelegate>(self.lock())));
        return made;
    }
    void formSheetPresentationControllerDidTapBackground(FormSheetPresentationController&) override
    {
        ++taps;
    }

    // Weak because the object would otherwise own itself and never be freed. It has to be set
    // before the first presentation; until then lock() gives null and the controller would get no
    // background delegate.
    std::weak_ptr<SheetDelegate> self;
    std::shared_ptr<FormSheetPresentationController> made;
    int taps = 0;
};

class FormSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared manager is obtained here so that it exists before a test posts its first
        // keyboard notification.
        KeyboardTesting::sharedManager();
        delegate->self = delegate;
        // The transitioning delegate is asked for a presentation controller only under the custom
        // style; with another style `made` would stay null.
        sheet->setModalPresentationStyle(ModalPresentationStyle::custom);
        sheet->setTransitioningDelegate(delegate);
    }
    void TearDown() override
    {
        // Keyboard and idiom outlast the fixture, so they are reset for the next test. The loop is
        // drained last, which lets work queued by the notification run while the window and
        // controllers still exist.
        KeyboardTesting::post(UIKit::KeyboardDidHideNotification);
        UIKit::Device::current()->setUserInterfaceIdiom(UIKit::UserInterfaceIdiom::phone);
        Dispatch::MainLoop::runUntilIdle();
    }
    // Presents the sheet without animation in a new window. The traits go in before the root and
    // the presentation, so the controller meets the wanted size class from the start, and the
    // closing drain leaves nothing queued when the caller begins to check.
    void show(Rect bounds, UserInterfaceSizeClass horizontal)
    {
        window = UIKit::Window::create(bounds);
        UIKit::TraitCollection traits;
        traits.horizontalSizeClass = horizontal;
        window->setTraitCollection(traits);
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        root->present(sheet, false);
        Dispatch::MainLoop::runUntilIdle();
    }

    // Declared first, so it is constructed before the window and controllers and destroyed after
    // them.
    Testing::FakeClock clock;
    std::shared_ptr<SheetDelegate> delegate = std::make_shared<SheetDelegate>();
    std::shared_ptr<UIKit::Window> window;
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    std::shared_ptr<ViewController> sheet = std::make_shared<ViewController>();
};

TEST_F(FormSheetTest, FramesForDevicesSizesAndTheKeyboard)
{
    struct Case {
        const char* name;
        UIKit::UserInterfaceIdiom idiom;
        UserInterfaceSizeClass horizontal;
        Rect container;
        // Two zeros ask for the default of 540 x 620, while { 300, 0 } is taken literally and
        // gives a sheet of height 0.
        CoreGraphics::Size preferred;
        double keyboardHeight; // 0: no keyboard
        Rect frame;
        double cornerRadius;
    };
    const auto pad = UIKit::UserInterfaceIdiom::pad;
    const auto phone = UIKit::UserInterfaceIdiom::phone;
    const auto regular = UserInterfaceSizeClass::regular;
    // Without a keyboard the sheet is centred: (1024 - 540) / 2 = 242 and (768 - 620) / 2 = 74. A
    // container 500 wide cuts the width to 500. With a keyboard of 300, 768 - 300 = 468 points
    // stay free, the top moves to 25 and the height is limited to 468 - 40 = 428, which ends 15
    // above the keyboard. A keyboard of 750 leaves 18 - 40, below zero, so the height becomes 0.
    const Case cases[] = {
        { "tablet, wide, default size", pad, regular, { 0, 0, 1024, 768 }, { 0, 0 }, 0, { 242, 74, 540, 620 },
            13 },
        { "tablet, narrow", pad, regular, { 0, 0, 500, 700 }, { 0, 0 }, 0, { 0, 40, 500, 620 }, 13 },
        { "only one zero stays", pad, regular, { 0, 0, 1024, 768 }, { 300, 0 }, 0, { 362, 384, 300, 0 }, 13 },
        { "keyboard", pad, regular, { 0, 0, 1024, 768 }, { 400, 700 }, 300, { 312, 25, 400, 428 }, 13 },
        { "keyboard taller than the room", pad, regular, { 0, 0, 1024, 768 }, { 0, 0 }, 750,
            { 242, 25, 540, 0 }, 13 },
        { "tablet, compact", pad, UserInterfaceSizeClass::compact, { 0, 0, 1024, 768 }, { 0, 0 }, 0,
            { 0, 0, 1024, 768 }, 0 },
        { "phone", phone, regular, { 0, 0, 390, 844 }, { 0, 0 }, 300, { 0, 0, 390, 844 }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIKit::Device::current()->setUserInterfaceIdiom(c.idiom);
        sheet->setPreferredContentSize(c.preferred);
        // Posted before show(), so the frame has to allow for a keyboard that was already up when
        // the presentation began.
        if (c.keyboardHeight > 0)
            KeyboardTesting::post(UIKit::KeyboardWillShowNotification,
                KeyboardTesting::userInfo({ 0, c.container.size.height - c.keyboardHeight,
                    c.container.size.width, c.keyboardHeight }));
        show(c.container, c.horizontal);
        ASSERT_NE(delegate->made, nullptr);
        EXPECT_EQ(delegate->made->frameOfPresentedViewInContainerView(), c.frame);
        window->layoutIfNeeded();
        EXPECT_EQ(sheet->view()->frame(), c.frame);
        EXPECT_EQ(sheet->view()->layer()->cornerRadius(), c.cornerRadius);
        EXPECT_EQ(delegate->made->backgroundView()->frame(), window->bounds());
        // The same root and sheet serve the next case, so the sheet must be dismissed and the
        // keyboard height cleared before the loop goes round.
        root->dismiss(false);
        KeyboardTesting::post(UIKit::KeyboardDidHideNotification);
        Dispatch::MainLoop::runUntilIdle();
    }
}

// An unspecified size class adapts like compact, to full screen; just regular keeps the sheet over
// its context. The call without traits gives the regular answer here because the window was shown
// as regular.
TEST_F(FormSheetTest, StylesAreCustomAndAdaptToTheSizeClass)
{
    show({ 0, 0, 1024, 768 }, UserInterfaceSizeClass::regular);
    auto& controller = *delegate->made;
    EXPECT_EQ(controller.presentationStyle(), ModalPresentationStyle::custom);
    UIKit::TraitCollection traits;
    for (auto [sizeClass, style] :
        { std::pair { UserInterfaceSizeClass::regular, ModalPresentationStyle::overCurrentContext },
            std::pair { UserInterfaceSizeClass::compact, ModalPresentationStyle::fullScreen },
            std::pair { UserInterfaceSizeClass::unspecified, ModalPresentationStyle::fullScreen } }) {
        traits.horizontalSizeClass = sizeClass;
        EXPECT_EQ(controller.adaptivePresentationStyle(traits), style);
    }
    EXPECT_EQ(controller.adaptivePresentationStyle(), ModalPresentationStyle::overCurrentContext);
}

TEST_F(FormSheetTest, AKeyboardChangeRelaysTheSheetOutOneTurnLater)
{
    UIKit::Device::current()->setUserInterfaceIdiom(UIKit::UserInterfaceIdiom::pad);
    show({ 0, 0, 1024, 768 }, UserInterfaceSizeClass::regular);
    window->layoutIfNeeded();
    EXPECT_EQ(sheet->view()->frame(), (Rect { 242, 74, 540, 620 }));
    // The keyboard's top is at 468, so the sheet should go from y 74, height 620 to y 25, height
    // 428. The frame is read before and after the drain to pin down that the new layout waits for
    // the next turn of the loop.
    KeyboardTesting::post(
        UIKit::KeyboardWillShowNotification, KeyboardTesting::userInfo({ 0, 468, 1024, 300 }, 0));
    EXPECT_EQ(sheet->view()->frame(), (Rect { 242, 74, 540, 620 })); // not inside the manager's call
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(sheet->view()->frame(), (Rect { 242, 25, 540, 428 }));
}

TEST_F(FormSheetTest, ABackgroundTapTellsTheDelegateAndDismissesOnlyWhenAllowed)
{
    show({ 0, 0, 390, 844 }, UserInterfaceSizeClass::compact);
    auto background = delegate->made->backgroundView();
    EXPECT_EQ(background->alpha(), 1);
    ASSERT_EQ(background->gestureRecognizers().size(), 1u);
    auto tap = background->gestureRecognizers()[0];

    // The delegate hears of the tap even while dismissal is off; the flag decides just whether the
    // sheet goes away. The loop is drained before the check so that a dismissal queued by mistake
    // would show.
    delegate->made->setDismissOnBackgroundTap(false);
    tap->setState(UIKit::GestureRecognizerState::ended);
    // Back to possible, so that the second `ended` below counts as a new tap.
    tap->setState(UIKit::GestureRecognizerState::possible);
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(delegate->taps, 1);
    EXPECT_EQ(root->presentedViewController(), sheet);

    delegate->made->setDismissOnBackgroundTap(true);
    tap->setState(UIKit::GestureRecognizerState::ended);
    EXPECT_EQ(delegate->taps, 2);
    // This dismissal is animated, so the sheet is gone only after time has passed on the fake
    // clock; half a second is enough.
    clock.advanceSeconds(0.5);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // Dismissed with a coordinator: the background faded and left the container.
    EXPECT_EQ(background->superview(), nullptr);
}

TEST_F(FormSheetTest, WithoutACoordinatorTheDismissalLeavesTheBackgroundAtZero)
{
    show({ 0, 0, 390, 844 }, UserInterfaceSizeClass::compact);
    auto controller = delegate->made;
    auto container = controller->containerView();
    // With no coordinator to animate alongside, the alpha drops to 0 at once and the background
    // stays in its container, unlike the real dismissal in the test above.
    controller->dismissalTransitionWillBegin(); // called outside a transition: no coordinator
    EXPECT_EQ(controller->backgroundView()->alpha(), 0);
    EXPECT_EQ(controller->backgroundView()->superview(), container);
}

} // namespace
