// Layers given input at the edges: masks that would make cycles, geometry that is not finite, and
// a tree far deeper than the stack would allow a recursion to walk.
#include "Platform/QuartzCore/Layer.h"
#include "Platform/Testing/DiagnosticsCapture.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using QuartzCore::Layer;
using QuartzCore::LayerReport;

namespace {

// In the cases below each of these stands in a single component, so finite values beside it must
// not hide it.
constexpr double layerNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double layerInfinity = std::numeric_limits<double>::infinity();

} // namespace

// A mask link and a sublayer link both count, so a loop can run through either kind. In each case
// the links are still open before the last setMask, which would close them; the refusal has to
// keep the old mask and report once.
TEST(LayerEdges, AMaskThatWouldMakeACycleIsRefusedWithAClearMessage)
{
    struct Case {
        const char* name;
        // Sets up the layers, then gives the mask that should be refused: { layer, mask }.
        std::function<std::pair<std::shared_ptr<Layer>, std::shared_ptr<Layer>>(
            std::vector<std::shared_ptr<Layer>>&)>
            make;
        // Just a part of the text, so the wording around it is free to change.
        const char* message;
    };
    const Case cases[] = {
        { "its own mask",
            [](auto& l) {
                return std::pair { l[0], l[0] };
            },
            "its own mask" },
        { "two layers masking each other",
            [](auto& l) {
                l[0]->setMask(l[1]);
                // Layer 0 is already masked by 1, so masking 1 with 0 would close the loop 0, 1,
                // 0.
                return std::pair { l[1], l[0] };
            },
            "mask cycle" },
        { "a mask holding a layer masked by this one",
            [](auto& l) {
                l[0]->setMask(l[1]);
                l[2]->addSublayer(l[3]);
                l[3]->setMask(l[0]);
                // The loop would run from 1 to its mask 2, to the sublayer 3, to its mask 0 and
                // back to 1, the mask of 0. A check that followed masks but not sublayers would
                // miss it.
                return std::pair { l[1], l[2] };
            },
            "mask cycle" },
        { "a superlayer as the mask",
            [](auto& l) {
                l[0]->addSublayer(l[1]);
                // Layer 0 holds layer 1, so as its mask it would contain the very layer it masks.
                return std::pair { l[1], l[0] };
            },
            "mask cycle" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<Layer>> layers { Layer::create(), Layer::create(), Layer::create(),
            Layer::create() };
        auto [layer, mask] = c.make(layers);
        auto before = layer->mask();
        // Begins after the setup, so that the refused call alone is counted.
        Testing::DiagnosticsCapture<LayerReport> reports;
        layer->setMask(mask);
        EXPECT_EQ(layer->mask(), before) << "the mask stays as it was";
        // A fatal check, because the next lines index the first report.
        ASSERT_EQ(reports.count(), 1u);
        EXPECT_EQ(reports.reports()[0].kind, LayerReport::Kind::maskCycle);
        EXPECT_EQ(reports.reports()[0].layer, layer.get());
        EXPECT_NE(reports.reports()[0].message.find(c.message), std::string::npos)
            << reports.reports()[0].message;
        for (const auto& each : layers)
            each->setMask(nullptr); // no cycle is left to keep the layers alive
    }

    // Adding a layer below its own mask would close the same loop.
    auto masked = Layer::create();
    auto mask = Layer::create();
    masked->setMask(mask);
    Testing::DiagnosticsCapture<LayerReport> reports;
    mask->addSublayer(masked);
    EXPECT_EQ(masked->superlayer(), nullptr);
    ASSERT_EQ(reports.count(), 1u);
    EXPECT_EQ(reports.reports()[0].kind, LayerReport::Kind::maskCycle);

    // A plain mask is taken, and leaves its tree.
    auto parent = Layer::create();
    auto plain = Layer::create();
    parent->addSublayer(plain);
    auto other = Layer::create();
    other->setMask(plain);
    EXPECT_EQ(other->mask(), plain);
    EXPECT_EQ(plain->superlayer(), nullptr);
    // Still the one report from the refused addSublayer; taking a valid mask adds none.
    EXPECT_EQ(reports.count(), 1u);
}

TEST(LayerEdges, GeometryThatIsNotFiniteIsReportedOnceAndNotTaken)
{
    struct Case {
        const char* name;
        std::function<void(Layer&)> set;
    };
    const Case cases[] = {
        { "a NaN frame",
            [](Layer& l) {
                l.setFrame({ layerNaN, 0, 10, 10 });
            } },
        { "an infinite frame width",
            [](Layer& l) {
                l.setFrame({ 0, 0, layerInfinity, 10 });
            } },
        { "a frame whose centre overflows",
            [](Layer& l) {
                // Each number is finite, but the centre is 1.5e308 + 0.75e308 = 2.25e308, beyond
                // the largest double of about 1.8e308.
                l.setFrame({ 1.5e308, 0, 1.5e308, 10 });
            } },
        { "a NaN bounds",
            [](Layer& l) {
                l.setBounds({ 0, 0, 10, layerNaN });
            } },
        { "an infinite position",
            [](Layer& l) {
                l.setPosition({ -layerInfinity, 0 });
            } },
        { "a frame under a transform whose inverse overflows",
            [](Layer& l) {
                // The scale itself is accepted. The frame set next needs a bounds width of 1e10 /
                // 1e-300 = 1e310, which overflows.
                l.setTransform(QuartzCore::Transform3D::makeScale(1e-300, 1, 1));
                l.setFrame({ 0, 0, 1e10, 10 });
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = Layer::create();
        // Valid geometry comes first, so that a size of 30 x 40 after the refused call shows
        // nothing was taken over.
        layer->setFrame({ 1, 2, 30, 40 });
        Testing::DiagnosticsCapture<LayerReport> reports;
        c.set(*layer);
        ASSERT_EQ(reports.count(), 1u);
        EXPECT_EQ(reports.reports()[0].kind, LayerReport::Kind::nonFiniteGeometry);
        EXPECT_NE(reports.reports()[0].message.find("not finite"), std::string::npos);
        EXPECT_EQ(layer->bounds().size, (CoreGraphics::Size { 30, 40 }));
        EXPECT_TRUE(std::isfinite(layer->position().x) && std::isfinite(layer->position().y));
    }
    // The largest finite frames are taken as they are.
    auto layer = Layer::create();
    Testing::DiagnosticsCapture<LayerReport> reports;
    // The centre at 5e307 and the far edge at 1e308 both fit into a double, so a large size alone
    // is no reason to refuse.
    layer->setFrame({ 0, 0, 1e308, 1e308 });
    EXPECT_EQ(layer->bounds().size.width, 1e308);
    EXPECT_TRUE(reports.reports().empty());
}

// A chain of layers far deeper than a recursion could follow is built and let go.
TEST(LayerEdges, ATreeAHundredThousandDeepIsTakenDownWithoutRecursion)
{
    auto root = Layer::create();
    // A plain pointer, so that it adds no owner; it must not be used once root is reset.
    Layer* leaf = root.get();
    for (int depth = 1; depth < 100'000; ++depth) {
        auto parent = Layer::create();
        // The old root becomes a sublayer and the new parent takes its place, so the test owns
        // just the top of the chain, which ends up 100,000 layers long.
        parent->addSublayer(root);
        root = parent;
    }
    EXPECT_EQ(leaf->sublayers().size(), 0u);
    EXPECT_EQ(root->sublayers().size(), 1u);
    // Drops the last owner of the top layer, and with it the whole chain. If each layer released
    // the next from inside its own destructor, the calls would nest 100,000 deep and could exhaust
    // the stack.
    root.reset();
}
