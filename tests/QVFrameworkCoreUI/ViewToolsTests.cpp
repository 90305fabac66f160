/*
 * Checks small helpers around views: display scale and trait choices, searches up and down the
 * view tree, corner masks, pixel snapping, bars and stacks. The helpers are free functions, so a
 * test builds a few real views, calls a helper and reads the result back from those views. There
 * is no fixture, so a test that presents controllers or changes the shared screen tidies up by
 * itself. The last test calls many of the same helpers from a worker thread and counts the reports
 * by name, which shows that they report the wrong thread and still do their work.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/QuartzCore/ShapeLayer.h"
#include "Platform/Testing/MainActorReports.h"
#include "Platform/UIKit/Application/Screen.h"
#include "Platform/UIKit/Layout/LayoutGuide.h"
#include "Platform/UIKit/Views/Window.h"
#include "QVFrameworkCoreUI/Views/ControlTools.h"
#include "QVFrameworkCoreUI/Views/UITraitCollectionTools.h"
#include "QVFrameworkCoreUI/Views/UIViewTools.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using CoreGraphics::Rect;
using UIKit::TraitCollection;
using namespace QVFrameworkCoreUI;

namespace {

TEST(TraitTools, ThePixelSizeTreatsAnUnspecifiedScaleAsOne)
{
    // A scale below 1 is raised to 1, and the pixel size is 1 divided by the result: 0.5 gives 1
    // and 1, while 3 gives 3 and 1/3. Without that floor a scale of 0 would lead to a division by
    // zero.
    struct Case {
        double scale;
        double safe;
        double pixel;
    } cases[] = { { 0, 1, 1 }, { 0.5, 1, 1 }, { 2, 2, 0.5 }, { 3, 3, 1.0 / 3 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        TraitCollection traits { .displayScale = c.scale };
        EXPECT_EQ(safeDisplayScale(traits), c.safe);
        EXPECT_DOUBLE_EQ(pixelSize(traits), c.pixel);
    }
}

TEST(TraitTools, OnlyTheChosenValueIsEvaluated)
{
    using UIKit::UserInterfaceIdiom;
    using UIKit::UserInterfaceSizeClass;
    using UIKit::UserInterfaceStyle;
    // A value that counts its evaluations.
    struct Counted {
        std::string value;
        // Stays 0 for a value that was passed but not asked for.
        int evaluations = 0;
        std::string operator()()
        {
            ++evaluations;
            return value;
        }
    };
    using Pick = std::string (*)(const TraitCollection&, Counted&, Counted&);
    struct Case {
        const char* name;
        TraitCollection traits;
        Pick pick; // given the chosen value, then the default
        // False when the traits do not match, an unspecified size class included; the default is
        // expected then.
        bool chosen;
    };
    // The template arguments are references, so the helpers call the very counters made in the
    // loop. Taken by value, the calls would be counted on copies and the checks would read 0.
    const Case cases[] = {
        { "compact, unspecified", {}, &valueCompact<Counted&, Counted&>, false },
        { "compact", { .horizontalSizeClass = UserInterfaceSizeClass::compact },
            &valueCompact<Counted&, Counted&>, true },
        { "regular on compact", { .horizontalSizeClass = UserInterfaceSizeClass::compact },
            &valueRegular<Counted&, Counted&>, false },
        { "regular", { .horizontalSizeClass = UserInterfaceSizeClass::regular },
            &valueRegular<Counted&, Counted&>, true },
        { "light", { .userInterfaceStyle = UserInterfaceStyle::light }, &valueLight<Counted&, Counted&>,
            true },
        { "dark on light", { .userInterfaceStyle = UserInterfaceStyle::light },
            &valueDark<Counted&, Counted&>, false },
        { "dark", { .userInterfaceStyle = UserInterfaceStyle::dark }, &valueDark<Counted&, Counted&>, true },
        { "phone", { .userInterfaceIdiom = UserInterfaceIdiom::phone }, &valuePhone<Counted&, Counted&>,
            true },
        { "pad on a phone", { .userInterfaceIdiom = UserInterfaceIdiom::phone },
            &valuePad<Counted&, Counted&>, false },
        { "pad", { .userInterfaceIdiom = UserInterfaceIdiom::pad }, &valuePad<Counted&, Counted&>, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Counted chosen { "a", 0 };
        Counted otherwise { "b", 0 };
        EXPECT_EQ(c.pick(c.traits, chosen, otherwise), c.chosen ? "a" : "b");
        // Exactly one of the two may run, and just once, so callers can pass a costly default
        // without paying for it when it is not chosen.
        EXPECT_EQ(chosen.evaluations, c.chosen ? 1 : 0);
        EXPECT_EQ(otherwise.evaluations, c.chosen ? 0 : 1);
    }
}

// A view type of its own, so that a search by type has something to find; the name tells one match
// from another.
class Marked : public UIKit::View {
public:
    static std::shared_ptr<Marked> create(std::string name)
    {
        // The constructor is private and out of reach for std::make_shared, so new is called here,
        // inside the class.
        auto view = std::shared_ptr<Marked>(new Marked());
        view->name = std::move(name);
        return view;
    }
    std::string name;

private:
    Marked()
        : View(Rect::zero())
    { }
};

TEST(ViewTools, FindSubviewSearchesDepthFirstAndNeverTheReceiver)
{
    auto root = Marked::create("root");
    auto first = UIKit::View::create();
    auto grandchild = Marked::create("grandchild");
    auto second = Marked::create("second");
    first->addSubview(grandchild);
    // addSubviews returns the view it added to, which lets the calls nest; root ends up with first
    // and then second.
    addSubviews(addSubviews(*root, { first }), { second });
    EXPECT_EQ(root->subviews().size(), 2u);

    // Two marked views lie below root. Going depth first, the search descends through first to
    // grandchild before it looks at second; a search level by level would return second.
    auto found = std::dynamic_pointer_cast<Marked>(qvFindSubview<Marked>(*root));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "grandchild");
    EXPECT_EQ(qvFindSubview<Marked>(*grandchild), nullptr) << "the receiver itself is not tested";
    EXPECT_EQ(qvFindSubview<UIKit::Window>(*root), nullptr);

    // The way up passes the plain view between the two and stops at root. It also starts beyond
    // the receiver, so root finds nothing although it has the right type.
    EXPECT_EQ(findFirstSuperview<Marked>(*grandchild), root);
    EXPECT_EQ(findFirstSuperview<Marked>(*root), nullptr);
}

TEST(ViewTools, TheParentControllerAndTheTopPresentedController)
{
    auto controller = std::make_shared<UIKit::ViewController>();
    auto child = UIKit::View::create();
    controller->view()->addSubview(child);
    // The child reaches the controller through its superview, the controller's own view reaches it
    // directly, and a view outside a controller's tree has none.
    EXPECT_EQ(parentViewController(*child), controller);
    EXPECT_EQ(parentViewController(*controller->view()), controller);
    EXPECT_EQ(parentViewController(*UIKit::View::create()), nullptr);

    auto window = UIKit::Window::create({ 0, 0, 300, 300 });
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    EXPECT_EQ(topPresentedViewController(controller), controller);
    auto a = std::make_shared<UIKit::ViewController>();
    auto b = std::make_shared<UIKit::ViewController>();
    auto c = std::make_shared<UIKit::ViewController>();
    // Presented without animation, so the chain can be read right after the call.
    controller->present(a, false);
    EXPECT_EQ(topPresentedViewController(controller), a);
    a->present(b, false);
    b->present(c, false);
    EXPECT_EQ(topPresentedViewController(controller), c);
    // A start in the middle of the chain leads to the same top.
    EXPECT_EQ(topPresentedViewController(b), c);
    // No fixture drains the main loop for this test, so it does so itself before its controllers
    // go out of scope.
    Dispatch::MainLoop::runUntilIdle();
}

TEST(ViewTools, RoundedCornersMaskTheCurrentBounds)
{
    auto view = UIKit::View::create({ 5, 5, 100, 50 });
    auto old = QuartzCore::Layer::create();
    // The mask set beforehand shows that the helper puts a new one in its place.
    view->layer()->setMask(old);
    applyRoundedCorners(*view, UIKit::RectCorner::topLeft | UIKit::RectCorner::bottomRight, 10);
    auto mask = std::dynamic_pointer_cast<QuartzCore::ShapeLayer>(view->layer()->mask());
    ASSERT_TRUE(mask);
    EXPECT_NE(mask, old);
    // The mask lies in the layer's own coordinates, so it starts at 0, 0 and not at the view's
    // origin of 5, 5.
    EXPECT_EQ(mask->frame(), (Rect { 0, 0, 100, 50 }));
    ASSERT_TRUE(mask->path());
    // Only the two named corners are curves.
    int curves = 0;
    for (const auto& element : mask->path()->elements())
        curves += element.type == CoreGraphics::Path::ElementType::addCurveToPoint;
    EXPECT_EQ(curves, 2);
    // The path begins on the top edge, one radius of 10 in from the rounded top left corner.
    EXPECT_EQ(mask->path()->elements().front().points.front(), (CoreGraphics::Point { 10, 0 }));

    // The mask keeps the size it was made with, so code that resizes the view has to apply the
    // corners again.
    view->setFrame({ 0, 0, 300, 300 });
    EXPECT_EQ(view->layer()->mask()->frame(), (Rect { 0, 0, 100, 50 })) << "not updated by later bounds";
}

TEST(ViewTools, PixelSnappingCoversTheFrame)
{
    // Origins go down and sizes go up to whole pixels. At scale 2 an origin of 0.3 is 0.6 pixels
    // and becomes 0, and a size of 10.2 is 20.4 pixels and becomes 21, or 10.5 points. At scale 1
    // a width of 0.25 grows to 1, but a height of 0 stays 0.
    struct Case {
        double scale;
        Rect frame;
        Rect snapped;
    } cases[] = {
        { 2, { 0.3, 0.3, 10.2, 10.2 }, { 0, 0, 10.5, 10.5 } },
        { 3, { 1, 2, 3, 4 }, { 1, 2, 3, 4 } },
        { 1, { -0.5, 0.5, 0.25, 0 }, { -1, 0, 1, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        UIKit::Screen::main()->setScale(c.scale);
        auto view = UIKit::View::create(c.frame);
        setFrameToScreenScaledPoints(*view);
        EXPECT_EQ(view->frame(), c.snapped);
    }
    // The main screen is shared by the tests, so the scale of 1 from the last row would otherwise
    // carry over into later ones.
    UIKit::Screen::main()->setScale(3);
}

TEST(ViewTools, BarsAndStacks)
{
    auto bar = UIKit::NavigationBar::create();
    auto standard = bar->standardAppearance();
    auto shadow = UIKit::Color::create(0, 0, 0, 1);
    standard->setShadowColor(shadow);
    auto red = UIKit::Color::create(1, 0, 0, 1);
    setOpaqueBackgroundColorForStandardAppearanceWithColor(*bar, red);
    // Pointers are compared here: the appearance is changed in place and not replaced.
    EXPECT_EQ(bar->standardAppearance(), standard);
    EXPECT_EQ(standard->backgroundColor(), red);
    EXPECT_EQ(standard->shadowColor(), shadow) << "nothing else changes";
    EXPECT_EQ(bar->scrollEdgeAppearance(), nullptr);
    // From here on both roles share one appearance object, so a later change to it shows in both.
    setScrollEdgeAppearanceToStandard(*bar);
    EXPECT_EQ(bar->scrollEdgeAppearance(), standard);

    auto search = UIKit::SearchBar::create();
    EXPECT_EQ(textField(*search), search->searchTextField());
    setWithClearButtonMode(*search, UIKit::TextFieldViewMode::always);
    EXPECT_EQ(search->searchTextField()->clearButtonMode(), UIKit::TextFieldViewMode::always);

    auto stack = UIKit::StackView::create();
    std::vector<std::shared_ptr<UIKit::View>> views { UIKit::View::create(), UIKit::View::create() };
    addArrangedSubviews(*stack, views);
    EXPECT_EQ(stack->arrangedSubviews(), views);
    removeAllArrangedSubviews(*stack);
    EXPECT_TRUE(stack->arrangedSubviews().empty());
    // Both lists are checked because in UIKit a view taken out of the arranged ones alone remains
    // a subview.
    EXPECT_TRUE(stack->subviews().empty());
    EXPECT_EQ(views[0]->superview(), nullptr);
}

TEST(ViewTools, OffTheMainThreadEveryEntryReportsAndGoesOn)
{
    Testing::MainActorReports reports;
    auto root = UIKit::View::create();
    auto controller = std::make_shared<UIKit::ViewController>();
    auto bar = UIKit::NavigationBar::create();
    auto search = UIKit::SearchBar::create();
    auto stack = UIKit::StackView::create();
    auto guided = UIKit::View::create();
    std::vector<std::shared_ptr<UIKit::LayoutGuide>> guides { UIKit::LayoutGuide::create(),
        UIKit::LayoutGuide::create() };
    std::thread([&] {
        // The views are created on the worker too, yet the total stays at 3, so creating them adds
        // no report.
        addSubviews(*root, { UIKit::View::create(), UIKit::View::create(), UIKit::View::create() });
    }).join();
    EXPECT_EQ(reports.count("QVFrameworkCoreUI/Collection+AutoLayout"), 3u) << "one for each view";
    EXPECT_EQ(reports.count(), 3u);
    EXPECT_EQ(root->subviews().size(), 3u) << "it goes on";
    reports.clear();

    // What counts here is the number of reports, so the results are dropped. The join must come
    // before the main thread reads the views and the counts, or two threads would touch them at
    // once.
    std::thread worker([&] {
        addLayoutGuides(*guided, guides);
        parentViewController(*root);
        topPresentedViewController(controller);
        setOpaqueBackgroundColorForStandardAppearanceWithColor(*bar, nullptr);
        setScrollEdgeAppearanceToStandard(*bar);
        textField(*search);
        setWithClearButtonMode(*search, UIKit::TextFieldViewMode::never);
        addArrangedSubviews(*stack, { UIKit::View::create(), UIKit::View::create() });
        removeAllArrangedSubviews(*stack);
        // The trait operations belong to no thread.
        safeDisplayScale({});
        valuePad(
            TraitCollection {}, [] { return 1; }, [] { return 2; });
    });
    worker.join();
    EXPECT_EQ(guided->layoutGuides(), guides) << "it goes on";
    struct Case {
        const char* file;
        std::size_t count;
    } cases[] = {
        { "QVFrameworkCoreUI/Collection+AutoLayout", 2 },
        { "QVFrameworkCoreUI/UIView+Tools", 3 },
        { "QVFrameworkCoreUI/UIViewController+Tools", 1 },
        { "QVFrameworkCoreUI/UINavigationBar+Tools", 2 },
        // setWithClearButtonMode reads the field through the textField entry.
        { "QVFrameworkCoreUI/UISearchBar+Tools", 3 },
        { "QVFrameworkCoreUI/UIStackView+Tools", 2 },
    };
    // The sum, 2 + 3 + 1 + 2 + 3 + 2 = 13, must equal the overall count, so a report under a name
    // not in the table fails the test, as one from the trait calls would.
    std::size_t total = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(reports.count(c.file), c.count);
        total += c.count;
    }
    EXPECT_EQ(reports.count(), total);

    reports.clear();
    addSubviews(*root, { UIKit::View::create() });
    EXPECT_EQ(reports.count(), 0u) << "on the main thread nothing is reported";
}

} // namespace
