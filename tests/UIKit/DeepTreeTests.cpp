// A chain of views far deeper than a recursion could follow (each view the only subview of the one
// before) is laid out, drawn, hit-tested and built from the leaf up, each with the answer a shallow
// tree gives.
#include "Platform/Testing/ImagePixels.h"
#include "Platform/UIKit/Controls/Control.h"
#include "Platform/UIKit/Drawing/ImageContext.h"
#include "Platform/UIKit/Drawing/LayerRendering.h"
#include "Platform/UIKit/Views/View.h"
#include "Platform/UIKit/Views/Window.h"

#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace UIKit;

namespace {

// Counts the root and the leaf. At this depth a recursion using just 100 bytes of stack per level
// would need about 10 MB.
constexpr std::size_t deepTreeDepth = 100'000;

// A view that counts its layouts and its tint changes.
class CountingView : public View {
public:
    static std::shared_ptr<CountingView> create()
    {
        // The constructor is private, which std::make_shared cannot reach, so the object is
        // created here and handed straight to its shared_ptr.
        return std::shared_ptr<CountingView>(new CountingView());
    }
    void layoutSubviews() override
    {
        ++layouts;
        View::layoutSubviews();
    }
    void tintColorDidChange() override { ++tintChanges; }
    int layouts = 0;
    int tintChanges = 0;

private:
    CountingView()
        : View({ 0, 0, 20, 20 })
    { }
};

// A view that takes every point itself, whatever lies below it.
class CatchingView : public View {
public:
    static std::shared_ptr<CatchingView> create()
    {
        return std::shared_ptr<CatchingView>(new CatchingView());
    }
    // Tests neither its bounds nor its subviews, so a caller that went on searching below it would
    // return a different view.
    std::shared_ptr<View> hitTest(CoreGraphics::Point) override { return sharedView(); }

private:
    CatchingView()
        : View({ 0, 0, 20, 20 })
    { }
};

// Owns the chain through root and keeps direct handles to views inside it, so tests can reach them
// without walking down. Members are destroyed in reverse order, leaving root until last: letting
// go of it releases the nested views in one go.
struct DeepChain {
    std::shared_ptr<CountingView> root;
    std::vector<std::shared_ptr<View>> middle; // at every thousandth depth
    std::shared_ptr<CountingView> leaf;
};

// Built from the top down: the root, plain views, then the red leaf, all 20 x 20 at (0, 0).
DeepChain deepChain(std::size_t levels = deepTreeDepth)
{
    DeepChain chain { CountingView::create(), {}, CountingView::create() };
    std::shared_ptr<View> parent = chain.root;
    // Makes levels - 2 plain views, which with the root and the leaf gives exactly levels.
    // middle[i] lies at depth (i + 1) x 1000, so a chain of 10,000 has entries 0 to 8, for depths
    // 1000 to 9000.
    for (std::size_t depth = 1; depth + 1 < levels; ++depth) {
        auto view = View::create({ 0, 0, 20, 20 });
        parent->addSubview(view);
        if (depth % 1000 == 0)
            chain.middle.push_back(view);
        parent = std::move(view);
    }
    parent->addSubview(chain.leaf);
    chain.leaf->setBackgroundColor(Color::create(1, 0, 0, 1));
    return chain;
}

// Renders the view's layer into a fresh 20 x 20 context, the size of the whole chain. The image
// can be null, so callers check it before reading pixels.
std::shared_ptr<Image> snapshot(View& view)
{
    auto context = ImageContext::create({ 20, 20 });
    renderLayer(*view.layer(), *context);
    return context->makeImage();
}

} // namespace

TEST(DeepTree, AChainAHundredThousandDeepIsLaidOutDrawnAndHitTested)
{
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        { "layoutIfNeeded after the leaf's mark lays out the leaf alone",
            [] {
                auto chain = deepChain();
                // The first layout clears the marks left by building the chain. With the counters
                // then set to zero, only the leaf's new mark can cause a layout, and the pass has
                // to reach it through ancestors that need none.
                chain.root->layoutIfNeeded();
                chain.root->layouts = chain.leaf->layouts = 0;
                chain.leaf->setNeedsLayout();
                chain.root->layoutIfNeeded();
                EXPECT_EQ(chain.root->layouts, 0);
                EXPECT_EQ(chain.leaf->layouts, 1);
                EXPECT_FALSE(chain.leaf->layer()->needsLayout());
            } },
        { "a window lays out the chain it is given, once each",
            [] {
                auto chain = deepChain();
                auto window = Window::create({ 0, 0, 20, 20 });
                window->addSubview(chain.root);
                window->layoutIfNeeded();
                EXPECT_EQ(chain.root->layouts, 1);
                EXPECT_EQ(chain.leaf->layouts, 1);
                EXPECT_EQ(chain.leaf->window(), window);
                // Detaching the root must clear the window all the way down, not just on the view
                // removed.
                chain.root->removeFromSuperview();
                EXPECT_EQ(chain.leaf->window(), nullptr);
            } },
        { "the drawing shows the leaf",
            [] {
                auto chain = deepChain();
                auto image = snapshot(*chain.root);
                ASSERT_TRUE(image);
                // The leaf is the only view given a background, so a red pixel means drawing
                // reached the bottom.
                EXPECT_EQ(Testing::pixelAt(*image, 10, 10), (Testing::Pixel { 255, 0, 0, 255 }));
            } },
        { "the hit test finds the leaf",
            [] {
                auto chain = deepChain();
                EXPECT_EQ(chain.root->hitTest({ 10, 10 }), chain.leaf);
                EXPECT_EQ(chain.root->hitTest({ 30, 10 }), nullptr);
            } },
        { "the chain built from the leaf up hears a tint set above it once",
            [] {
                // Each new view takes the chain so far.
                auto leaf = CountingView::create();
                std::shared_ptr<View> top = leaf;
                // Each addSubview here takes a chain one view longer than the last. Walking all of
                // it every time would come to about 100,000 x 100,000 / 2, or 5 billion steps.
                for (std::size_t depth = 1; depth + 1 < deepTreeDepth; ++depth) {
                    auto parent = View::create({ 0, 0, 20, 20 });
                    parent->addSubview(top);
                    top = std::move(parent);
                }
                EXPECT_EQ(leaf->tintChanges, 0);
                auto root = View::create({ 0, 0, 20, 20 });
                // The tint is set before the chain is attached, so the leaf hears of it through
                // addSubview, and exactly once.
                root->setTintColor(Color::create(0, 1, 0, 1));
                root->addSubview(top);
                EXPECT_EQ(leaf->tintChanges, 1);
                EXPECT_EQ(leaf->tintColor(), root->tintColor());
                EXPECT_EQ(root->hitTest({ 10, 10 }), leaf);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

// On the way down a deep chain, groups (opacity, a mask) are drawn as in a shallow tree, and the
// hit test stops where one would.
TEST(DeepTree, ADeepChainGivesTheAnswersOfAShallowTree)
{
    constexpr std::size_t depth = 10'000;
    struct Case {
        const char* name;
        std::function<void(DeepChain&)> check;
    };
    const Case cases[] = {
        { "the drawing shows the leaf through an opacity and a mask",
            [](DeepChain& chain) {
                // The opacity applies at depth 3000 and the mask at depth 6000, so one group is
                // drawn inside the other. Half of 255 is 127.5, hence 128 give or take 1. The mask
                // is 10 wide: x = 5 lies within it and x = 15 does not.
                chain.middle[2]->setAlpha(0.5);
                auto mask = QuartzCore::Layer::create();
                mask->setFrame({ 0, 0, 10, 20 });
                mask->setBackgroundColor(CoreGraphics::Color { 0, 0, 0, 1 });
                chain.middle[5]->layer()->setMask(mask);
                auto image = snapshot(*chain.root);
                ASSERT_TRUE(image);
                EXPECT_NEAR(Testing::pixelAt(*image, 5, 10)[3], 128, 1) << "inside the mask, half opaque";
                EXPECT_EQ(Testing::pixelAt(*image, 15, 10)[3], 0) << "outside the mask";
            } },
        { "the hit test stops above a view that takes no touches",
            [](DeepChain& chain) {
                chain.middle[2]->setUserInteractionEnabled(false);
                // The view at depth 2999 answers: it contains the point, and its only subview
                // refuses the touch along with everything below.
                EXPECT_EQ(chain.root->hitTest({ 10, 10 }), chain.middle[2]->superview());
            } },
        { "the hit test stops above a disabled control, and passes an enabled one",
            [](DeepChain& chain) {
                auto control = Control::create({ 0, 0, 20, 20 });
                // Splices the control into the chain. Adding below to the control moves it out of
                // middle[3], which leaves the control as the only way down; otherwise the leaf
                // would still be found once the control is disabled.
                auto below = chain.middle[3]->subviews()[0];
                chain.middle[3]->addSubview(control);
                control->addSubview(below);
                EXPECT_EQ(chain.root->hitTest({ 10, 10 }), chain.leaf);
                control->setEnabled(false);
                EXPECT_EQ(chain.root->hitTest({ 10, 10 }), chain.middle[3]);
            } },
        { "the hit test takes the answer of an override that decides alone",
            [](DeepChain& chain) {
                auto catcher = CatchingView::create();
                auto below = chain.middle[4]->subviews()[0];
                chain.middle[4]->addSubview(catcher);
                catcher->addSubview(below);
                // The leaf also lies under this point, so getting the catcher shows that its
                // override was called and its answer taken as final.
                EXPECT_EQ(chain.root->hitTest({ 10, 10 }), catcher);
                // The catcher would accept this point too, so a null answer means the root's
                // bounds ended the search before reaching it.
                EXPECT_EQ(chain.root->hitTest({ 30, 10 }), nullptr) << "outside the root";
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks change the tree, so each case gets a chain of its own.
        auto chain = deepChain(depth);
        c.check(chain);
    }
}
