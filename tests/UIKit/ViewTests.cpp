/*
 * Exercises the view tree: geometry, moves between superviews and windows, inherited traits and
 * tints, layout, hit testing and drawing. Recording views and controllers append a line of text
 * for each callback they override, and the tests compare those lists with an expected sequence, so
 * order matters as much as occurrence. A typical test builds a tree, clears the list, acts and
 * then compares. The main loop, application, screen and device are shared by the whole process, so
 * the fixture drains and resets them. The later tests are tables of scripts, each run on a freshly
 * built tree.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Testing/GeometryPrinting.h"
#include "Platform/UIKit/Application/Application.h"
#include "Platform/UIKit/Application/Device.h"
#include "Platform/UIKit/Application/Screen.h"
#include "Platform/UIKit/Drawing/GraphicsContext.h"
#include "Platform/UIKit/Layout/LayoutEngine.h"
#include "Platform/UIKit/Presentation/ViewController.h"
#include "Platform/UIKit/Views/View.h"
#include "Platform/UIKit/Views/ViewCoding.h"
#include "Platform/UIKit/Views/Window.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using CoreGraphics::Point;
using CoreGraphics::Rect;
using CoreGraphics::Size;
using namespace UIKit;

namespace {

// A view that writes down what it is told, by name, into one shared list.
class RecordingView : public View {
public:
    // The private constructor rules out std::make_shared, hence the plain new. The list is kept by
    // reference, not copied, so it must outlive the view; several views writing to one list is
    // what lets a test check the order of calls between them.
    static std::shared_ptr<RecordingView> create(std::string name, std::vector<std::string>& log)
    {
        return std::shared_ptr<RecordingView>(new RecordingView(std::move(name), log));
    }

    void willMoveToSuperview(const std::shared_ptr<View>& view) override
    {
        // A null superview means the view is being taken out of its tree, and is written as
        // "none".
        record(std::string("willMoveToSuperview ") + (view ? nameOf(*view) : "none"));
    }
    void didMoveToSuperview() override { record("didMoveToSuperview"); }
    void willMoveToWindow(const std::shared_ptr<Window>& window) override
    {
        record(std::string("willMoveToWindow ") + (window ? "window" : "none"));
    }
    void didMoveToWindow() override { record("didMoveToWindow"); }
    void didAddSubview(const std::shared_ptr<View>& view) override
    {
        record("didAddSubview " + nameOf(*view));
    }
    void willRemoveSubview(const std::shared_ptr<View>& view) override
    {
        record("willRemoveSubview " + nameOf(*view));
    }
    void layoutSubviews() override { record("layoutSubviews"); }
    // The line holds just the interface style, as old>new numbers: going from no style to dark is
    // 0>2, and light is 1. A change in some other trait therefore shows equal numbers, such as
    // 1>1, and is still a call that was made.
    void traitCollectionDidChange(const TraitCollection& previous) override
    {
        record("traitCollectionDidChange " + std::to_string(static_cast<int>(previous.userInterfaceStyle))
            + ">" + std::to_string(static_cast<int>(traitCollection().userInterfaceStyle)));
    }
    void tintColorDidChange() override { record("tintColorDidChange"); }
    // Ignores the size on offer and answers with a value the test sets, so sizeToFit has a known
    // result.
    Size sizeThatFits(Size) const override { return fittingSize; }

    // Superviews and subviews may be of another class, so the cast can fail; such a view is
    // written as "view".
    static std::string nameOf(const View& view)
    {
        auto recording = dynamic_cast<const RecordingView*>(&view);
        return recording ? recording->m_name : "view";
    }

    Size fittingSize;

private:
    RecordingView(std::string name, std::vector<std::string>& log)
        : View(Rect::zero())
        , m_name(std::move(name))
        , m_log(log)
    { }
    void record(const std::string& event) { m_log.push_back(m_name + ": " + event); }

    std::string m_name;
    std::vector<std::string>& m_log;
};

// Each controller keeps its own list, so its lines need no name and do not mix with those of
// recording views. A test reads it directly through the public member.
class RecordingController final : public ViewController {
public:
    void viewDidLoad() override { log.push_back("viewDidLoad"); }
    void viewWillLayoutSubviews() override { log.push_back("viewWillLayoutSubviews"); }
    void viewDidLayoutSubviews() override { log.push_back("viewDidLayoutSubviews"); }
    void traitCollectionDidChange(const TraitCollection&) override
    {
        log.push_back("traitCollectionDidChange");
    }
    std::vector<std::string> log;
};

class ViewTest : public testing::Test {
protected:
    // Work left in the queue by an earlier test would otherwise run in this one. A test below
    // expects a drain to return 0, which holds only if the queue starts out empty.
    void SetUp() override { Dispatch::MainLoop::runUntilIdle(); }
    // The queue is drained before the reset, so pending work still sees the state the test set up,
    // and the list it may write to still exists. Scale 3 and the phone idiom are the values the
    // tests start from; restoring them here also covers a test that an ASSERT ends early.
    void TearDown() override
    {
        Dispatch::MainLoop::runUntilIdle();
        Application::shared()->reset();
        Screen::main()->setScale(3);
        Device::current()->setUserInterfaceIdiom(UserInterfaceIdiom::phone);
    }
    std::vector<std::string> log;
};

} // namespace

TEST_F(ViewTest, FrameBoundsCentreAndTransformAreOneDescription)
{
    auto view = View::create({ 10, 20, 100, 50 });
    EXPECT_EQ(view->bounds(), (Rect { 0, 0, 100, 50 }));
    // The centre is the frame's origin plus half its size: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    EXPECT_EQ(view->center(), (Point { 60, 45 }));
    EXPECT_EQ(view->layer()->position(), view->center());
    EXPECT_EQ(view->layer()->delegate(), view.get());

    view->setTransform(CoreGraphics::AffineTransform::makeScale(2, 2));
    // The centre stays at 60, 45 while the size doubles to 200 by 100, so the corner is at 60 -
    // 100 = -40 and 45 - 50 = -5. The bounds are in the view's own space and keep their size.
    EXPECT_EQ(view->frame(), (Rect { -40, -5, 200, 100 })) << "scaled about the centre";
    EXPECT_EQ(view->bounds(), (Rect { 0, 0, 100, 50 }));
    view->setTransform(CoreGraphics::AffineTransform::identity());

    // A new anchor point leaves the position alone and moves the frame instead: the view's top
    // left corner now lies where its middle was, at 60, 45.
    view->layer()->setAnchorPoint({ 0, 0 });
    EXPECT_EQ(view->frame(), (Rect { 60, 45, 100, 50 })) << "the centre stays the layer's position";
    // The bounds' origin of 5, 5 does not show in the frame, which takes just the new size and
    // keeps its place.
    view->setBounds({ 5, 5, 40, 30 });
    EXPECT_EQ(view->frame(), (Rect { 60, 45, 40, 30 }));
    view->setCenter({ 0, 0 });
    EXPECT_EQ(view->frame(), (Rect { 0, 0, 40, 30 }));
}

TEST_F(ViewTest, MovingAViewTellsItAndBothSuperviewsInThePlatformsOrder)
{
    auto window = Window::create({ 0, 0, 320, 480 });
    auto first = RecordingView::create("first", log);
    auto second = RecordingView::create("second", log);
    auto child = RecordingView::create("child", log);
    auto grandchild = RecordingView::create("grandchild", log);
    window->addSubview(first);
    // The grandchild is attached before the list is cleared, so the lines below show what a view
    // hears when the subtree it belongs to moves.
    child->addSubview(grandchild);
    log.clear();

    first->addSubview(child);
    // The calls about the window go through the whole subtree, parent before child, once before
    // the change and once after it. The calls about the superview go to the moved view alone, and
    // the new superview hears last.
    EXPECT_EQ(log,
        (std::vector<std::string> { "child: willMoveToSuperview first", "child: willMoveToWindow window",
            "grandchild: willMoveToWindow window", "child: didMoveToWindow", "grandchild: didMoveToWindow",
            "child: didMoveToSuperview", "first: didAddSubview child" }));
    EXPECT_EQ(child->window(), window);
    EXPECT_EQ(grandchild->window(), window);
    log.clear();

    second->addSubview(child); // second is in no window
    // When a view moves straight to another superview, the old one hears willRemoveSubview after
    // the "will" calls and before the "did" calls. Nothing says "willMoveToSuperview none" in
    // between, because it is one move and not a removal followed by an addition.
    EXPECT_EQ(log,
        (std::vector<std::string> { "child: willMoveToSuperview second", "child: willMoveToWindow none",
            "grandchild: willMoveToWindow none", "first: willRemoveSubview child", "child: didMoveToWindow",
            "grandchild: didMoveToWindow", "child: didMoveToSuperview", "second: didAddSubview child" }));
    EXPECT_TRUE(first->subviews().empty());
    EXPECT_EQ(child->superview(), second);
    EXPECT_EQ(child->layer()->superlayer(), second->layer());
    log.clear();

    child->removeFromSuperview();
    // In a plain removal the old superview hears first, before the view itself. There are no
    // window lines, since the child was in no window before the call either.
    EXPECT_EQ(log,
        (std::vector<std::string> { "second: willRemoveSubview child", "child: willMoveToSuperview none",
            "child: didMoveToSuperview" }));
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(child->layer()->superlayer(), nullptr);
}

TEST_F(ViewTest, SubviewsAndTheirLayersKeepOneOrder)
{
    auto parent = View::create({ 0, 0, 100, 100 });
    auto a = View::create(), b = View::create(), c = View::create();
    // This layer belongs to no view, so positions among the sublayers and among the subviews
    // differ. Code that used a subview index directly as a sublayer index would go wrong here.
    auto plain = QuartzCore::Layer::create();
    parent->addSubview(a);
    parent->layer()->addSublayer(plain); // a sublayer of the layer only
    parent->addSubview(b);
    parent->insertSubview(c, 0);
    parent->bringSubviewToFront(a.get());
    // Adding a and b and inserting c at 0 gives c, a, b; bringing a to the front then gives c, b,
    // a.
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>> { c, b, a }));
    parent->insertSubviewBelow(a, c.get());
    parent->sendSubviewToBack(b.get());
    // Putting a below c gives a, c, b, and sending b to the back gives b, a, c. A view that is
    // already a subview is moved, not added twice.
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>> { b, a, c }));
    parent->insertSubviewAbove(b, c.get());
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>> { a, c, b }));

    // The views' layers keep the views' order among the layer's sublayers.
    std::vector<const QuartzCore::Layer*> viewLayers;
    // The plain layer is left out because its place among the others is not part of what is
    // promised here.
    for (const auto& layer : parent->layer()->sublayers()) {
        if (layer != plain)
            viewLayers.push_back(layer.get());
    }
    EXPECT_EQ(viewLayers,
        (std::vector<const QuartzCore::Layer*> { a->layer().get(), c->layer().get(), b->layer().get() }));
    EXPECT_TRUE(c->isDescendant(parent.get()));
    EXPECT_FALSE(parent->isDescendant(c.get()));
}

// EXPECT_DEATH runs its statement in a child process, so the tree here stays intact from one check
// to the next. The first check adds a view to itself, the second adds a view below its own
// subview; both would close the tree into a loop. The last argument is a regular expression, hence
// the escaped parentheses.
TEST(ViewDeathTest, AViewCannotGoBelowItself)
{
    auto parent = View::create();
    auto child = View::create();
    parent->addSubview(child);
    EXPECT_DEATH(parent->addSubview(parent), "cannot be added below itself");
    EXPECT_DEATH(child->addSubview(parent), "cannot be added below itself");
    EXPECT_DEATH(UIKit::initWithCoderNotImplemented(), "init\\(coder:\\) has not been implemented");
}

TEST_F(ViewTest, TraitsAreInheritedAndEachChangeIsToldOnce)
{
    // A scale other than the usual 3 shows that the value is read from the screen.
    Screen::main()->setScale(2);
    auto parent = RecordingView::create("parent", log);
    auto child = RecordingView::create("child", log);
    EXPECT_EQ(child->traitCollection(),
        (TraitCollection { .userInterfaceIdiom = UserInterfaceIdiom::phone,
            .displayScale = 2,
            .preferredContentSizeCategory = ContentSizeCategory::large() }))
        << "the environment's idiom, scale and text size at the top of a tree";

    parent->setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::dark });
    EXPECT_EQ(log, (std::vector<std::string> { "parent: traitCollectionDidChange 0>2" }));
    log.clear();
    parent->addSubview(child);
    EXPECT_EQ(child->traitCollection().userInterfaceStyle, UserInterfaceStyle::dark);
    EXPECT_EQ(child->traitCollection().displayScale, 2);
    // Joining a superview also writes lines about the move, so this counts the one line of
    // interest instead of comparing the list.
    EXPECT_EQ(std::count(log.begin(), log.end(), "child: traitCollectionDidChange 0>2"), 1);
    log.clear();

    // The child was dark by inheritance and now sets light itself. From here on a change of style
    // above it must not reach it.
    child->setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::light,
        .horizontalSizeClass = UserInterfaceSizeClass::compact });
    EXPECT_EQ(child->traitCollection().horizontalSizeClass, UserInterfaceSizeClass::compact);
    log.clear();
    parent->setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::light });
    EXPECT_EQ(log, (std::vector<std::string> { "parent: traitCollectionDidChange 2>1" }))
        << "the child sets its own style, so its traits did not change";
    log.clear();
    parent->setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::light });
    EXPECT_TRUE(log.empty()) << "setting the same traits changes nothing";

    // At the top of its own tree again, the child still gets its scale from the screen, not from
    // the superview it has left.
    child->removeFromSuperview();
    EXPECT_EQ(child->traitCollection().displayScale, 2);
}

TEST_F(ViewTest, TheControllerOfAViewHearsOfItsTraitsAndLayout)
{
    auto controller = std::make_shared<RecordingController>();
    const auto& view = controller->view();
    // Asking for the view loaded it, so viewDidLoad is already in the list.
    EXPECT_EQ(controller->log, (std::vector<std::string> { "viewDidLoad" }));
    // The responder chain goes from the view to its controller and from there to the view's
    // superview; a view without a controller goes straight to its superview, as `lone` shows
    // below.
    EXPECT_EQ(view->next(), controller);
    auto parent = View::create({ 0, 0, 10, 10 });
    parent->addSubview(view);
    EXPECT_EQ(controller->next(), parent);
    controller->log.clear();

    parent->setTraitCollection({ .verticalSizeClass = UserInterfaceSizeClass::regular });
    EXPECT_EQ(controller->traitCollection().verticalSizeClass, UserInterfaceSizeClass::regular);
    // The new size calls for layout, but nothing runs until layoutIfNeeded. The controller's two
    // layout calls then come as one pair, after the trait change it has already heard of.
    view->setFrame({ 0, 0, 5, 5 });
    view->layoutIfNeeded();
    EXPECT_EQ(controller->log,
        (std::vector<std::string> {
            "traitCollectionDidChange", "viewWillLayoutSubviews", "viewDidLayoutSubviews" }));

    auto lone = View::create();
    EXPECT_EQ(lone->next(), nullptr);
    parent->addSubview(lone);
    EXPECT_EQ(lone->next(), parent);
}

TEST_F(ViewTest, TheTintIsInheritedUntilAViewSetsItsOwn)
{
    auto parent = RecordingView::create("parent", log);
    auto child = RecordingView::create("child", log);
    parent->addSubview(child);
    // Nobody has set a tint, so this is the system's blue. The pointer is kept to show further
    // down that clearing a tint leads back to the same colour object.
    auto blue = child->tintColor();
    EXPECT_EQ(blue->rgba(), (Color::RGBA { 0, 122.0 / 255, 1, 1 }));
    log.clear();

    auto red = Color::create(1, 0, 0, 1);
    parent->setTintColor(red);
    EXPECT_EQ(child->tintColor(), red);
    // The child sets no tint of its own, so it hears of the parent's, after the parent.
    EXPECT_EQ(log, (std::vector<std::string> { "parent: tintColorDidChange", "child: tintColorDidChange" }));
    log.clear();
    child->setTintColor(Color::create(0, 1, 0, 1));
    parent->setTintColor(nullptr);
    // The first line comes from the child's own new tint. Clearing the parent's tint with null
    // then tells the parent alone, because the child's green stands in front of whatever is above
    // it.
    EXPECT_EQ(log, (std::vector<std::string> { "child: tintColorDidChange", "parent: tintColorDidChange" }));
    EXPECT_EQ(parent->tintColor(), blue);
}

TEST_F(ViewTest, ABackgroundColourIsResolvedForTheViewsTraits)
{
    // Any style but dark, an unset one included, gives white. The view therefore starts white, and
    // joining the dark parent has to resolve the colour again to black without a second call of
    // setBackgroundColor.
    auto dynamic = Color::createDynamic([](const TraitCollection& traits) {
        return traits.userInterfaceStyle == UserInterfaceStyle::dark ? Color::create(0, 0, 0, 1)
                                                                     : Color::create(1, 1, 1, 1);
    });
    auto parent = View::create();
    auto view = View::create();
    view->setBackgroundColor(dynamic);
    EXPECT_EQ(view->layer()->backgroundColor(), (CoreGraphics::Color { 1, 1, 1, 1 }));
    parent->setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::dark });
    parent->addSubview(view);
    EXPECT_EQ(view->layer()->backgroundColor(), (CoreGraphics::Color { 0, 0, 0, 1 }));
    view->setBackgroundColor(nullptr);
    // Clearing the colour leaves the layer with no background at all, which differs from a
    // transparent colour.
    EXPECT_EQ(view->layer()->backgroundColor(), std::nullopt);
    view->setAlpha(0.5);
    view->setHidden(true);
    view->setClipsToBounds(true);
    EXPECT_EQ(view->layer()->opacity(), 0.5);
    EXPECT_TRUE(view->layer()->isHidden());
    EXPECT_TRUE(view->layer()->masksToBounds());
}

TEST_F(ViewTest, LayoutRunsOncePerPassForTheMarkedViews)
{
    auto parent = RecordingView::create("parent", log);
    auto child = RecordingView::create("child", log);
    parent->addSubview(child);
    parent->layoutIfNeeded();
    // New views are laid out in their first pass even with an empty frame, the superview before
    // its subview.
    EXPECT_EQ(log.back(), "child: layoutSubviews");
    EXPECT_EQ(std::count(log.begin(), log.end(), "parent: layoutSubviews"), 1);
    log.clear();

    // Moving the centre leaves the size as it was, so no view is marked.
    child->setCenter({ 40, 40 });
    parent->layoutIfNeeded();
    EXPECT_TRUE(log.empty()) << "a move lays nothing out";
    // The resize and the explicit mark lead to a single layoutSubviews. The parent is absent from
    // the list, so a subview's new size does not mark its superview.
    child->setFrame({ 0, 0, 30, 30 });
    child->setNeedsLayout();
    parent->layoutIfNeeded();
    EXPECT_EQ(log, (std::vector<std::string> { "child: layoutSubviews" }));
    log.clear();
    parent->setNeedsLayout();
    // The pass starts at the marked parent although it was asked of the child. The child writes no
    // line of its own: it is not marked, and the parent's layout has not resized it.
    child->layoutIfNeeded(); // lays out from the marked superview
    EXPECT_EQ(log, (std::vector<std::string> { "parent: layoutSubviews" }));
}

TEST_F(ViewTest, AVisibleWindowIsLaidOutAtTheEndOfTheMainLoopTurn)
{
    auto window = Window::create({ 0, 0, 320, 480 });
    auto view = RecordingView::create("view", log);
    window->addSubview(view);
    log.clear();
    // While the window is hidden, the views added to it put no work on the main loop, so the drain
    // returns 0.
    EXPECT_EQ(Dispatch::MainLoop::runUntilIdle(), 0u) << "a hidden window waits for layoutIfNeeded";
    EXPECT_TRUE(log.empty());

    window->makeKeyAndVisible();
    EXPECT_TRUE(window->isKeyWindow());
    view->setFrame({ 0, 0, 50, 50 });
    // Showing the window and resizing the view lay nothing out on the spot. Both are served by one
    // layoutSubviews when the loop runs.
    EXPECT_TRUE(log.empty());
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string> { "view: layoutSubviews" }));
}

TEST_F(ViewTest, AShownWindowShowsItsRootControllersViewFillingIt)
{
    auto window = Window::create({ 0, 0, 320, 480 });
    auto controller = std::make_shared<RecordingController>();
    window->setRootViewController(controller);
    // Setting a root controller must not ask for its view yet; showing the window does that.
    EXPECT_FALSE(controller->isViewLoaded()) << "a hidden window loads nothing";
    EXPECT_TRUE(window->isHidden());

    window->setHidden(false);
    ASSERT_TRUE(controller->isViewLoaded());
    EXPECT_EQ(controller->view()->superview(), window);
    EXPECT_EQ(controller->view()->frame(), (Rect { 0, 0, 320, 480 }));
    // The root view takes the window's new size during layout, so the test needs layoutIfNeeded
    // before it can see the change.
    window->setFrame({ 0, 0, 480, 320 });
    window->layoutIfNeeded();
    EXPECT_EQ(controller->view()->frame(), (Rect { 0, 0, 480, 320 }));

    auto next = std::make_shared<ViewController>();
    // With the window already showing, the swap happens within this call: the old controller's
    // view is taken out and the new one's view is loaded and put in. The check on the superview
    // matters, since next->view() would load a view by itself but would not place it in the
    // window.
    window->setRootViewController(next);
    EXPECT_EQ(controller->view()->superview(), nullptr);
    EXPECT_EQ(next->view()->superview(), window);
}

TEST_F(ViewTest, SizeToFitKeepsTheTopLeftCornerAndIntrinsicSizesReachTheEngine)
{
    auto view = RecordingView::create("view", log);
    view->setFrame({ 10, 20, 5, 5 });
    view->fittingSize = { 40, 30 };
    view->sizeToFit();
    EXPECT_EQ(view->frame(), (Rect { 10, 20, 40, 30 }));
    view->setTransform(CoreGraphics::AffineTransform::makeScale(2, 2));
    // The frame before this step is 80 by 60 about the centre 30, 35, with its corner at -10, 5.
    // Fitting to 20 by 10 makes a scaled frame of 40 by 20, so the centre has to move to 10, 15
    // for that corner to stay.
    view->fittingSize = { 20, 10 };
    view->sizeToFit();
    EXPECT_EQ(view->frame().origin, (Point { -10, 5 })) << "the transformed frame's corner stays";
    EXPECT_EQ(view->bounds().size, (Size { 20, 10 }));

    // A plain view has no natural size, which is said with a marker value in both directions.
    EXPECT_EQ(
        View::create()->intrinsicContentSize(), (Size { View::noIntrinsicMetric, View::noIntrinsicMetric }));

    // Takes the place of the layout engine and just notes which views it is asked about, without
    // laying anything out. The pointers do not own the views.
    struct Engine final : LayoutEngine {
        void layoutSubviews(View& view) override { laidOut.push_back(&view); }
        void intrinsicContentSizeDidChange(View& view) override { invalidated.push_back(&view); }
        std::vector<View*> laidOut, invalidated;
    };
    auto engine = std::make_shared<Engine>();
    // The installed engine is shared by the whole process, and install hands back the one it
    // replaces. That one is put back right after the two calls under test, so later tests do not
    // reach this local class.
    auto previous = LayoutEngine::install(engine);
    auto plain = View::create({ 0, 0, 10, 10 });
    plain->invalidateIntrinsicContentSize();
    plain->layoutIfNeeded();
    LayoutEngine::install(previous);
    EXPECT_EQ(engine->invalidated, (std::vector<View*> { plain.get() }));
    EXPECT_EQ(engine->laidOut, (std::vector<View*> { plain.get() }));
}

TEST_F(ViewTest, PointsConvertBetweenViewsAndTouchesFindTheFrontmostView)
{
    auto window = Window::create({ 0, 0, 320, 480 });
    auto container = View::create({ 20, 40, 200, 200 });
    auto scaled = View::create({ 0, 0, 50, 50 });
    // With the anchor at the top left, a point p of this view lies at 10 + 2p in the container.
    // The conversions below rest on this.
    scaled->layer()->setAnchorPoint({ 0, 0 });
    scaled->setCenter({ 10, 10 });
    scaled->setTransform(CoreGraphics::AffineTransform::makeScale(2, 2));
    auto cover = View::create({ 0, 0, 100, 100 });
    window->addSubview(container);
    container->addSubview(scaled);
    container->addSubview(cover);
    window->setHidden(false);

    // 5, 5 becomes 20, 20 in the container, and the container's origin of 20, 40 brings it to 40,
    // 60 in the window.
    EXPECT_EQ(scaled->convertPointTo({ 5, 5 }, nullptr), (Point { 40, 60 })) << "null: the window";
    // The cover starts at the container's origin, so the container's 20, 20 is also the cover's.
    EXPECT_EQ(scaled->convertPointTo({ 5, 5 }, cover.get()), (Point { 20, 20 }));
    EXPECT_EQ(cover->convertPointFrom({ 5, 5 }, scaled.get()), (Point { 20, 20 }));
    // The origin goes to 10, 10 in the container and 30, 50 in the window, and the scale doubles
    // the size from 10 to 20.
    EXPECT_EQ(window->convertRectFrom({ 0, 0, 10, 10 }, scaled.get()), (Rect { 30, 50, 20, 20 }));

    // The window's 30, 50 is the container's 10, 10, which lies in both `scaled` and `cover`; the
    // one added last wins. The steps below take away one candidate at a time, first by switching
    // off interaction and then by hiding.
    EXPECT_EQ(window->hitTest({ 30, 50 }), cover) << "the frontmost subview";
    cover->setUserInteractionEnabled(false);
    EXPECT_EQ(window->hitTest({ 30, 50 }), scaled);
    scaled->setHidden(true);
    EXPECT_EQ(window->hitTest({ 30, 50 }), container);
    // This point is inside the window but outside the container, which ends at 220, 240, so the
    // window itself answers. A point outside the window gives null.
    EXPECT_EQ(window->hitTest({ 300, 400 }), window);
    EXPECT_EQ(window->hitTest({ -1, 0 }), nullptr);
}

TEST_F(ViewTest, TheLayersDrawingRunsTheViewsDrawWithItsContextCurrent)
{
    // Notes the rectangle it is given and the context that is current while draw runs. The context
    // pointer is kept just to be compared afterwards.
    struct DrawingView final : View {
        DrawingView()
            : View({ 0, 0, 30, 20 })
        { }
        void draw(Rect rect) override
        {
            drawnRect = rect;
            drawnContext = graphicsGetCurrentContext();
        }
        Rect drawnRect;
        CoreGraphics::Context* drawnContext = nullptr;
    };
    auto view = std::make_shared<DrawingView>();
    CoreGraphics::Context context;
    view->layer()->drawInContext(context);
    EXPECT_EQ(view->drawnRect, (Rect { 0, 0, 30, 20 }));
    EXPECT_EQ(view->drawnContext, &context);
    // The context is current for the length of the drawing only; once drawInContext returns, none
    // is.
    EXPECT_EQ(graphicsGetCurrentContext(), nullptr);
}

TEST_F(ViewTest, AReturnScopeSkipsOnlyTheTraitsOfSubviewsThatComeBack)
{
    // Each script runs twice, once within a return scope of the container: the scope changes what
    // the views are told only for a view that leaves the container and comes back (nothing then);
    // otherwise everything is told as without it, in the same order.
    struct Views {
        // The container and the other view are siblings with different traits and tints. The cell
        // starts in the container with the child below it, and the extra view starts outside the
        // tree.
        std::shared_ptr<RecordingView> container;
        std::shared_ptr<RecordingView> other;
        std::shared_ptr<RecordingView> cell;
        std::shared_ptr<RecordingView> child;
        std::shared_ptr<RecordingView> extra;
    };
    struct Case {
        const char* name;
        bool comesBack;
        std::function<void(Views&)> script;
    };
    const Case cases[] = {
        { "leaves and comes back", true,
            [](Views& v) {
                v.cell->removeFromSuperview();
                v.container->addSubview(v.cell);
            } },
        { "leaves and comes back twice", true,
            [](Views& v) {
                for (int round = 0; round < 2; ++round) {
                    v.cell->removeFromSuperview();
                    v.container->insertSubview(v.cell, 0);
                }
            } },
        { "leaves and stays out", false, [](Views& v) { v.cell->removeFromSuperview(); } },
        { "goes to another superview", false,
            [](Views& v) {
                v.cell->removeFromSuperview();
                v.other->addSubview(v.cell);
            } },
        { "its container's traits change while it is out", false,
            [](Views& v) {
                v.cell->removeFromSuperview();
                v.container->setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::light });
                v.container->addSubview(v.cell);
            } },
        { "its subview sets a tint while it is out", false,
            [](Views& v) {
                v.cell->removeFromSuperview();
                v.child->setTintColor(Color::create(0, 0, 1, 1));
                v.container->addSubview(v.cell);
            } },
        { "a view joins it while it is out", false,
            [](Views& v) {
                v.cell->removeFromSuperview();
                v.cell->addSubview(v.extra);
                v.container->addSubview(v.cell);
            } },
        { "its child moves out while it is out", false,
            [](Views& v) {
                v.cell->removeFromSuperview();
                v.other->addSubview(v.child);
                v.container->addSubview(v.cell);
            } },
    };
    // Builds a new tree for each run, so one script cannot affect the next. The container is dark
    // and red and the other view light and green, so each move out of the container or into the
    // other view changes both what a view inherits as style and as tint.
    auto run = [&](const Case& c, bool scoped) {
        log.clear();
        auto root = View::create();
        Views v { RecordingView::create("container", log), RecordingView::create("other", log),
            RecordingView::create("cell", log), RecordingView::create("child", log),
            RecordingView::create("extra", log) };
        root->addSubview(v.container);
        root->addSubview(v.other);
        v.container->setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::dark });
        v.container->setTintColor(Color::create(1, 0, 0, 1));
        v.other->setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::light });
        v.other->setTintColor(Color::create(0, 1, 0, 1));
        v.cell->addSubview(v.child);
        v.container->addSubview(v.cell);
        log.clear();
        if (scoped) {
            // The scope closes at the end of this block, before the list is returned, so lines
            // written at its end are included.
            View::SubviewReturnScope scope(*v.container);
            c.script(v);
        } else {
            c.script(v);
        }
        // This returns a copy, which the next run does not clear and the views going away now
        // cannot add to.
        return log;
    };
    // Drops the trait and tint lines and keeps the calls about moving, which a scope does not hold
    // back.
    auto withoutEnvironment = [](std::vector<std::string> lines) {
        std::erase_if(lines, [](const std::string& line) {
            return line.find("traitCollectionDidChange") != std::string::npos
                || line.find("tintColorDidChange") != std::string::npos;
        });
        return lines;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto plain = run(c, false);
        auto scoped = run(c, true);
        if (c.comesBack) {
            // Guards the next check: if the plain run held no trait or tint lines, the comparison
            // would pass without showing anything.
            EXPECT_NE(withoutEnvironment(plain), plain) << "without a scope the views hear of the trip";
            EXPECT_EQ(scoped, withoutEnvironment(plain));
        } else {
            EXPECT_EQ(scoped, plain);
        }
    }
}

// The number for what a view inherits changes with every change of it, and equal numbers stand for
// equal traits and tints, whatever the tree went through.
TEST_F(ViewTest, TheEnvironmentGenerationFollowsWhatAViewInherits)
{
    struct Tree {
        std::shared_ptr<View> top;
        std::shared_ptr<View> dark;
        std::shared_ptr<View> plain; // sets nothing, below the top
        std::shared_ptr<View> middle; // sets nothing, below `dark`
        std::shared_ptr<View> leaf; // sets nothing, below `middle`
    };
    struct Case {
        const char* name;
        std::function<void(Tree&)> script;
        // Whether the leaf's number has to differ once the script is done.
        bool leafChanges;
    };
    auto red = Color::create(1, 0, 0, 1);
    const Case cases[] = {
        { "the leaf sets traits",
            [](Tree& t) {
                t.leaf->setTraitCollection({ .horizontalSizeClass = UserInterfaceSizeClass::compact });
            },
            true },
        { "the leaf sets a tint", [&](Tree& t) { t.leaf->setTintColor(red); }, true },
        { "a view above sets traits",
            [](Tree& t) {
                t.middle->setTraitCollection({ .verticalSizeClass = UserInterfaceSizeClass::regular });
            },
            true },
        { "the top sets a tint", [&](Tree& t) { t.top->setTintColor(red); }, true },
        { "the dark view turns light",
            [](Tree& t) { t.dark->setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::light }); },
            true },
        { "the dark view clears its traits", [](Tree& t) { t.dark->setTraitCollection({}); }, true },
        { "the middle moves below the plain view", [](Tree& t) { t.plain->addSubview(t.middle); }, true },
        { "the middle leaves", [](Tree& t) { t.middle->removeFromSuperview(); }, true },
        { "the middle leaves within a return scope",
            [](Tree& t) {
                View::SubviewReturnScope scope(*t.dark);
                t.middle->removeFromSuperview();
            },
            true },
        { "the leaf moves below the dark view itself", [](Tree& t) { t.dark->addSubview(t.leaf); }, false },
        { "the dark view sets the same traits again",
            [](Tree& t) { t.dark->setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::dark }); },
            false },
        { "a sibling below the plain view sets traits",
            [](Tree& t) {
                auto sibling = View::create();
                t.plain->addSubview(sibling);
                sibling->setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::light });
            },
            false },
        { "the middle leaves and comes back within a return scope",
            [](Tree& t) {
                View::SubviewReturnScope scope(*t.dark);
                t.middle->removeFromSuperview();
                t.dark->addSubview(t.middle);
            },
            false },
        { "the screen's scale changes", [](Tree&) { Screen::main()->setScale(2); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t { View::create(), View::create(), View::create(), View::create(), View::create() };
        t.top->addSubview(t.dark);
        t.top->addSubview(t.plain);
        t.dark->setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::dark });
        t.dark->addSubview(t.middle);
        t.middle->addSubview(t.leaf);
        EXPECT_EQ(t.top->environmentGeneration(), 0U) << "a tree that sets nothing inherits nothing";
        EXPECT_NE(t.leaf->environmentGeneration(), 0U);
        // The middle view and the leaf set nothing, so they share the number of the dark view
        // above them.
        EXPECT_EQ(t.leaf->environmentGeneration(), t.dark->environmentGeneration());
        const std::uint64_t before = t.leaf->environmentGeneration();
        const TraitCollection traitsBefore = t.leaf->traitCollection();
        c.script(t);
        EXPECT_EQ(t.leaf->environmentGeneration() != before, c.leafChanges);
        if (!c.leafChanges) {
            // When the number stays the same, the traits must too. The scale is evened out first,
            // because the case that changes it would otherwise fail here.
            TraitCollection traitsAfter = t.leaf->traitCollection();
            traitsAfter.displayScale = traitsBefore.displayScale; // the screen's, read afresh
            EXPECT_EQ(traitsAfter, traitsBefore);
        }
        // Equal numbers, equal inherited facts (the screen's and the device's aside).
        const View* views[] = { t.top.get(), t.dark.get(), t.plain.get(), t.middle.get(), t.leaf.get() };
        for (const View* a : views) {
            // The check goes one way: equal numbers require equal traits and the same tint. Two
            // views with different numbers may still happen to agree, and nothing is asked of
            // them.
            for (const View* b : views) {
                if (a->environmentGeneration() == b->environmentGeneration()) {
                    EXPECT_EQ(a->traitCollection(), b->traitCollection());
                    EXPECT_EQ(a->tintColor(), b->tintColor());
                }
            }
        }
        // TearDown runs after the whole table and not after each case, so the scale has to be
        // restored here for the next one.
        Screen::main()->setScale(3);
    }
}

// Within a return scope a view is spared only the trip out and back: one whose traits or tint
// really change is told, whether the container itself or a view above it passes them on.
TEST_F(ViewTest, AReturnScopeStillTellsAViewWhoseEnvironmentChanges)
{
    struct Case {
        const char* name;
        bool containerSetsTraits; // else the view above it does
        std::function<void(View& container, View& other, const std::shared_ptr<View>& cell)> script;
        // The lines of the cell alone, in order; what the container and the other view hear is
        // filtered out before comparing.
        std::vector<std::string> cellHears;
    };
    const Case cases[] = {
        { "stays out of a container that sets traits", true,
            [](View&, View&, const std::shared_ptr<View>& cell) { cell->removeFromSuperview(); },
            { "cell: willMoveToSuperview none", "cell: didMoveToSuperview",
                "cell: traitCollectionDidChange 2>0", "cell: tintColorDidChange" } },
        { "stays out of a container whose superview sets traits", false,
            [](View&, View&, const std::shared_ptr<View>& cell) { cell->removeFromSuperview(); },
            { "cell: willMoveToSuperview none", "cell: didMoveToSuperview",
                "cell: traitCollectionDidChange 2>0", "cell: tintColorDidChange" } },
        { "goes to a superview that sets nothing", true,
            [](View&, View& other, const std::shared_ptr<View>& cell) {
                cell->removeFromSuperview();
                other.addSubview(cell);
            },
            { "cell: willMoveToSuperview none", "cell: didMoveToSuperview",
                "cell: traitCollectionDidChange 2>0", "cell: tintColorDidChange",
                "cell: willMoveToSuperview other", "cell: didMoveToSuperview" } },
        { "comes back after the container's superview turned light", false,
            [](View& container, View&, const std::shared_ptr<View>& cell) {
                cell->removeFromSuperview();
                container.superview()->setTraitCollection(
                    { .userInterfaceStyle = UserInterfaceStyle::light });
                container.addSubview(cell);
            },
            { "cell: willMoveToSuperview none", "cell: didMoveToSuperview",
                "cell: traitCollectionDidChange 2>0", "cell: tintColorDidChange",
                "cell: willMoveToSuperview container", "cell: didMoveToSuperview",
                "cell: traitCollectionDidChange 0>1", "cell: tintColorDidChange" } },
        { "stays out while the container moves to a superview that passes nothing else", true,
            [](View& container, View& other, const std::shared_ptr<View>& cell) {
                cell->removeFromSuperview();
                other.addSubview(std::static_pointer_cast<View>(container.shared_from_this()));
            },
            { "cell: willMoveToSuperview none", "cell: didMoveToSuperview",
                "cell: traitCollectionDidChange 2>0", "cell: tintColorDidChange" } },
        { "comes back", false,
            [](View& container, View&, const std::shared_ptr<View>& cell) {
                cell->removeFromSuperview();
                container.addSubview(cell);
            },
            { "cell: willMoveToSuperview none", "cell: didMoveToSuperview",
                "cell: willMoveToSuperview container", "cell: didMoveToSuperview" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = View::create();
        auto container = RecordingView::create("container", log);
        auto other = RecordingView::create("other", log);
        auto cell = RecordingView::create("cell", log);
        root->addSubview(container);
        root->addSubview(other);
        // The view that carries the style and the tint: the container itself, or the root, from
        // which the container passes them on. The cast gives both branches the same type.
        View& passing = c.containerSetsTraits ? static_cast<View&>(*container) : *root;
        passing.setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::dark });
        passing.setTintColor(Color::create(1, 0, 0, 1));
        container->addSubview(cell);
        log.clear();
        {
            // The inner block ends the scope before the list is filtered and compared, so a cell
            // that stayed out has been told by then.
            View::SubviewReturnScope scope(*container);
            c.script(*container, *other, cell);
        }
        // Searching backwards from position 0 can match at the start of the line only. A line such
        // as "container: didAddSubview cell" is therefore dropped.
        std::erase_if(log, [](const std::string& line) { return line.rfind("cell: ", 0) != 0; });
        EXPECT_EQ(log, c.cellHears);
    }
}

namespace {

// The traits and the window of a view, found the long way: up its superviews one by one.
void expectInheritedAsWalked(const View& view)
{
    std::vector<const View*> chain;
    for (const View* v = &view; v; v = v->superview().get())
        chain.push_back(v);
    // The starting point at the top of a tree: idiom, scale and text size from the device, screen
    // and application, with the rest unset.
    TraitCollection traits { .userInterfaceIdiom = Device::current()->userInterfaceIdiom(),
        .displayScale = Screen::main()->scale(),
        .preferredContentSizeCategory = Application::shared()->preferredContentSizeCategory() };
    // Goes from the top down, so a nearer view's setting replaces one from further up. With a dark
    // view at the top and a light one halfway, a view below both ends up light.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        traits = (*it)->ownTraitCollection().overriding(traits);
    EXPECT_EQ(view.traitCollection(), traits);
    // The chain starts at the view, so the first window found is the nearest one. A window counts
    // as its own window, and a chain without one must give null.
    auto window = std::find_if(
        chain.begin(), chain.end(), [](const View* v) { return dynamic_cast<const Window*>(v) != nullptr; });
    EXPECT_EQ(view.window().get(), window == chain.end() ? nullptr : *window);
}

} // namespace

// A view keeps what it inherits rather than walking up for it: a change anywhere above a deep view
// reaches it, and it hears of it once.
TEST_F(ViewTest, ADeepViewInheritsEveryChangeAboveIt)
{
    // The scripts cut the chain by this number: halfway is index 30 and a quarter of the way is
    // index 15.
    constexpr std::size_t depth = 60;
    struct Tree {
        std::shared_ptr<Window> first;
        std::shared_ptr<Window> second;
        std::vector<std::shared_ptr<View>> chain; // chain[0] in the first window, each below the last
        std::shared_ptr<RecordingView> leaf; // below the last of the chain
    };
    auto red = Color::create(1, 0, 0, 1);
    auto green = Color::create(0, 1, 0, 1);
    struct Case {
        const char* name;
        std::function<void(Tree&)> script;
        std::vector<std::string> leafHears;
        std::shared_ptr<Color> leafTint; // none: the system's
    };
    const Case cases[] = {
        { "the window's traits change",
            [](Tree& t) { t.first->setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::dark }); },
            { "leaf: traitCollectionDidChange 0>2" }, nullptr },
        { "a view halfway sets traits, then the top sets others",
            [](Tree& t) {
                t.chain[depth / 2]->setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::light });
                t.chain[0]->setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::dark,
                    .horizontalSizeClass = UserInterfaceSizeClass::compact });
            },
            { "leaf: traitCollectionDidChange 0>1", "leaf: traitCollectionDidChange 1>1" }, nullptr },
        { "the top sets a tint, a view halfway another, the top clears its own",
            [&](Tree& t) {
                t.chain[0]->setTintColor(red);
                t.chain[depth / 2]->setTintColor(green);
                t.chain[0]->setTintColor(nullptr);
            },
            { "leaf: tintColorDidChange", "leaf: tintColorDidChange" }, green },
        { "the chain moves to the other window",
            [](Tree& t) {
                // The second window turns dark while the chain is still in the first, so the leaf
                // hears of the style once, after the calls about the window.
                t.second->setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::dark });
                t.second->addSubview(t.chain[0]);
            },
            { "leaf: willMoveToWindow window", "leaf: didMoveToWindow",
                "leaf: traitCollectionDidChange 0>2" },
            nullptr },
        { "the lower half leaves the chain", [](Tree& t) { t.chain[depth / 2]->removeFromSuperview(); },
            { "leaf: willMoveToWindow none", "leaf: didMoveToWindow" }, nullptr },
        { "the upper half goes away while the lower half is kept",
            [&](Tree& t) {
                t.chain[depth / 4]->setTintColor(red);
                t.chain[depth / 4]->setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::dark });
                t.chain[0]->removeFromSuperview();
                // Dropping these 30 pointers lets go of the upper half, and with it the view that
                // set the red and the dark style. The leaf has to read the system's tint and an
                // unset style afterwards, though no lines are expected for that loss.
                t.chain.erase(t.chain.begin(), t.chain.begin() + depth / 2);
            },
            { "leaf: tintColorDidChange", "leaf: traitCollectionDidChange 0>2", "leaf: willMoveToWindow none",
                "leaf: didMoveToWindow" },
            nullptr },
        { "the screen's scale changes", [](Tree&) { Screen::main()->setScale(2); }, {}, nullptr },
        { "the lower half goes into a window halfway down",
            [](Tree& t) {
                // The new window goes between the views at 29 and 30, so the leaf moves from the
                // outer window to the nearer one. It hears of that as one change, with no "none"
                // in between.
                auto inner = Window::create();
                t.chain[depth / 2 - 1]->addSubview(inner);
                inner->addSubview(t.chain[depth / 2]);
                // Puts the inner window among the views that the loop at the end checks.
                t.chain.push_back(inner);
            },
            { "leaf: willMoveToWindow window", "leaf: didMoveToWindow" }, nullptr },
        { "the lower half leaves in a return scope while the top changes",
            [](Tree& t) {
                const auto& container = t.chain[depth / 2 - 1];
                // The top turns dark while the lower half is out. The leaf hears that it left the
                // window and came back, and then the new style once, as 0>2.
                View::SubviewReturnScope scope(*container);
                t.chain[depth / 2]->removeFromSuperview();
                t.chain[0]->setTraitCollection({ .userInterfaceStyle = UserInterfaceStyle::dark });
                container->addSubview(t.chain[depth / 2]);
            },
            { "leaf: willMoveToWindow none", "leaf: didMoveToWindow", "leaf: willMoveToWindow window",
                "leaf: didMoveToWindow", "leaf: traitCollectionDidChange 0>2" },
            nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t { Window::create(), Window::create(), {}, RecordingView::create("leaf", log) };
        for (std::size_t i = 0; i < depth; ++i) {
            t.chain.push_back(View::create());
            (i == 0 ? static_cast<View&>(*t.first) : *t.chain[i - 1]).addSubview(t.chain.back());
        }
        t.chain.back()->addSubview(t.leaf);
        log.clear();
        c.script(t);
        EXPECT_EQ(log, c.leafHears);
        // A new view in no tree has the system's tint, which is what a null leafTint stands for.
        EXPECT_EQ(t.leaf->tintColor(), c.leafTint ? c.leafTint : View::create()->tintColor());
        // Checks the whole chain and not just the leaf, so a stored value left behind partway down
        // shows up too.
        for (const auto& view : t.chain)
            expectInheritedAsWalked(*view);
        expectInheritedAsWalked(*t.leaf);
        expectInheritedAsWalked(*t.second);
        // Undoes the case that changes the scale, so the cases after it start from 3 again.
        Screen::main()->setScale(3);
    }
}
