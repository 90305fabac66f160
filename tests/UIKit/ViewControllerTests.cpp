/*
 * Checks how a view controller comes by its view, what a window keeps of its controller and
 * traits, and that the main screen and the current device are shared objects. The controller tests
 * count runs of loadView in a subclass and read the count after asking for the view twice. The
 * screen and device test writes to state that outlives it, so it puts the values back as it goes.
 */
#include "Platform/UIKit/Application/Device.h"
#include "Platform/UIKit/Application/Screen.h"
#include "Platform/UIKit/Presentation/ViewController.h"
#include "Platform/UIKit/Views/Window.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class CountingController final : public UIKit::ViewController {
public:
    int loads = 0;
    // When false, loadView returns without calling setView and the controller is left with no
    // view.
    bool setsView = true;

protected:
    void loadView() override
    {
        ++loads;
        if (setsView)
            setView(UIKit::View::create({ 10, 20, 300, 400 }));
    }
};

TEST(ViewController, LoadsItsViewOnFirstUseOnly)
{
    auto controller = std::make_shared<CountingController>();
    EXPECT_FALSE(controller->isViewLoaded());
    auto view = controller->view();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(controller->isViewLoaded());
    EXPECT_EQ(controller->view(), view);
    EXPECT_EQ(controller->loads, 1);
    // A view's bounds start at its own origin, with the frame's size.
    EXPECT_EQ(view->bounds(), (CoreGraphics::Rect { 0, 0, 300, 400 }));

    UIKit::ViewController plain;
    // Without an override of loadView, the base class still supplies a view.
    ASSERT_NE(plain.view(), nullptr);
    EXPECT_EQ(plain.view()->safeAreaInsets(), UIKit::EdgeInsets::zero());
}

TEST(ViewController, ALoadViewThatSetsNothingIsAskedAgain)
{
    auto controller = std::make_shared<CountingController>();
    controller->setsView = false;
    EXPECT_EQ(controller->view(), nullptr);
    // A load counts as done once a view is set, so this second request runs loadView again and
    // brings the count to 2.
    EXPECT_EQ(controller->view(), nullptr);
    EXPECT_EQ(controller->loads, 2);
}

TEST(Window, KeepsItsRootViewControllerAndTraits)
{
    auto window = UIKit::Window::create({ 0, 0, 1024, 1366 });
    EXPECT_EQ(window->rootViewController(), nullptr);
    auto controller = std::make_shared<UIKit::ViewController>();
    window->setRootViewController(controller);
    EXPECT_EQ(window->rootViewController(), controller);
    window->setTraitCollection({ .horizontalSizeClass = UIKit::UserInterfaceSizeClass::regular });
    EXPECT_EQ(window->traitCollection().horizontalSizeClass, UIKit::UserInterfaceSizeClass::regular);
    EXPECT_EQ(window->traitCollection().verticalSizeClass, UIKit::UserInterfaceSizeClass::unspecified);
    EXPECT_EQ(window->bounds().width(), 1024);
}

TEST(Screen, TheMainScreenIsOneSettableObject)
{
    const auto& main = UIKit::Screen::main();
    EXPECT_EQ(main, UIKit::Screen::main());
    // Kept so the bounds can be restored below; the scale goes back to a fixed 3.
    auto bounds = main->bounds();
    main->setBounds({ 0, 0, 1366, 1024 });
    main->setScale(2);
    EXPECT_EQ(UIKit::Screen::main()->bounds(), (CoreGraphics::Rect { 0, 0, 1366, 1024 }));
    EXPECT_EQ(UIKit::Screen::main()->scale(), 2);
    main->setBounds(bounds);
    main->setScale(3);

    auto& device = *UIKit::Device::current();
    EXPECT_EQ(device.userInterfaceIdiom(), UIKit::UserInterfaceIdiom::phone);
    device.setUserInterfaceIdiom(UIKit::UserInterfaceIdiom::pad);
    EXPECT_EQ(UIKit::Device::current()->userInterfaceIdiom(), UIKit::UserInterfaceIdiom::pad);
    // Leaving the idiom at pad would fail the phone check above if the test ran again in the same
    // process.
    device.setUserInterfaceIdiom(UIKit::UserInterfaceIdiom::phone);
}

TEST(Rect, WidthAndHeightCountByMagnitude)
{
    CoreGraphics::Rect rect { 0, 0, -300, 200 };
    EXPECT_EQ(rect.width(), 300);
    EXPECT_EQ(rect.height(), 200);
    EXPECT_EQ(CoreGraphics::Rect::zero(), (CoreGraphics::Rect { 0, 0, 0, 0 }));
}

} // namespace
