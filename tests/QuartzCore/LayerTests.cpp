/*
 * Checks how layers derive their frames, convert points, order their sublayers and run layout
 * passes, and which values a new shape layer starts with. The layout tests share one instrument: a
 * LayoutLog set as the layers' delegate notes each layout by name, and its callback lets a test
 * change the tree in the middle of a pass. Building a tree already marks layers for layout, so a
 * test either counts those marks in its expected entries or uses them up with a first pass and
 * clears the log.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/QuartzCore/Layer.h"
#include "Platform/QuartzCore/LayerDelegate.h"
#include "Platform/QuartzCore/ShapeLayer.h"
#include "Platform/QuartzCore/Transaction.h"
#include "Platform/Testing/DiagnosticsCapture.h"
#include "Platform/Testing/GeometryPrinting.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <numbers>
#include <string>
#include <vector>

using CoreGraphics::Point;
using CoreGraphics::Rect;
using QuartzCore::Layer;
using QuartzCore::Transform3D;

namespace {

// Compares with a tolerance because the rotation case goes through the sine and cosine of pi / 2,
// which floating point does not give as exactly 1 and 0.
void expectNear(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
}

void expectNear(Point actual, Point expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

// Records the layouts of the layers it is the delegate of, by name.
class LayoutLog final : public QuartzCore::LayerDelegate {
public:
    void layoutSublayersOfLayer(Layer& layer) override
    {
        entries.push_back(layer.name());
        if (onLayout)
            onLayout(layer);
    }
    std::vector<std::string> entries;
    // Runs after the name is recorded, so a layout that changes the tree here is already in the
    // entries. Left empty, it is skipped.
    std::function<void(Layer&)> onLayout;
};

// The delegate is a plain address of the test's local log. The tests declare the log before the
// layers, so it is destroyed after them.
std::shared_ptr<Layer> named(const std::string& name, LayoutLog& log)
{
    auto layer = Layer::create();
    layer->setName(name);
    layer->setDelegate(&log);
    return layer;
}

} // namespace

// The frame is the transformed bounds placed so that the anchor point lands on the position.
// Centred: 100 - 0.5 * 30 = 85 and 200 - 0.5 * 40 = 180. Scaled by 2 and 3 about the centre, the
// size becomes 60 by 120 and the origin 100 - 30 = 70, 200 - 60 = 140. A quarter turn swaps the
// sides to 40 by 30, which gives 100 - 20 = 80 and 200 - 15 = 185.
TEST(Layer, TheFrameFollowsPositionAnchorPointBoundsAndTransform)
{
    struct Case {
        const char* name;
        Point anchorPoint;
        Transform3D transform;
        Rect frame;
    } cases[] = {
        { "centred anchor", { 0.5, 0.5 }, Transform3D::identity(), { 85, 180, 30, 40 } },
        { "anchor at the top left", { 0, 0 }, Transform3D::identity(), { 100, 200, 30, 40 } },
        { "anchor at the bottom right", { 1, 1 }, Transform3D::identity(), { 70, 160, 30, 40 } },
        { "scaled about the centre", { 0.5, 0.5 }, Transform3D::makeScale(2, 3, 1), { 70, 140, 60, 120 } },
        { "scaled about the top left", { 0, 0 }, Transform3D::makeScale(2, 3, 1), { 100, 200, 60, 120 } },
        { "turned a quarter", { 0.5, 0.5 }, Transform3D::makeRotation(std::numbers::pi / 2, 0, 0, 1),
            { 80, 185, 40, 30 } },
        { "translated", { 0.5, 0.5 }, Transform3D::makeTranslation(5, -5, 0), { 90, 175, 30, 40 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = Layer::create();
        layer->setBounds({ 7, 9, 30, 40 }); // the bounds' origin never moves the frame
        layer->setPosition({ 100, 200 });
        layer->setAnchorPoint(c.anchorPoint);
        layer->setTransform(c.transform);
        expectNear(layer->frame(), c.frame);

        // Writing the frame back keeps it, and the bounds' size, which the transform scales.
        auto bounds = layer->bounds();
        // Setting the frame runs the calculation backwards: in the scaled case 60 by 120 is
        // divided by 2 and 3 into 30 by 40 again. The comparison of the whole bounds also requires
        // their origin, 7 and 9, to survive.
        layer->setFrame(c.frame);
        expectNear(layer->frame(), c.frame);
        expectNear(layer->bounds(), bounds);
    }
}

TEST(Layer, SettingTheFrameOfATransformedLayerSizesItsBoundsThroughTheTransform)
{
    auto layer = Layer::create();
    layer->setAnchorPoint({ 0, 0 });
    layer->setTransform(Transform3D::makeScale(2, 4, 1));
    // The size goes through the inverse scale, 30 / 2 = 15 and 40 / 4 = 10. With the anchor at the
    // top left the position is simply the frame's origin.
    layer->setFrame({ 10, 20, 30, 40 });
    EXPECT_EQ(layer->bounds(), (Rect { 0, 0, 15, 10 }));
    EXPECT_EQ(layer->position(), (Point { 10, 20 }));
    EXPECT_EQ(layer->frame(), (Rect { 10, 20, 30, 40 }));

    // A transform that cannot be undone keeps the bounds and centres the frame where asked.
    layer->setTransform(Transform3D::makeScale(0, 1, 1));
    // A scale of 0 leaves no width to divide by, so the bounds stay 15 by 10. The frame keeps its
    // height of 10 and is centred in the requested 0 to 100, from 45 to 55, hence the middle at
    // 50.
    layer->setFrame({ 0, 0, 100, 100 });
    EXPECT_EQ(layer->bounds().size, (CoreGraphics::Size { 15, 10 }));
    EXPECT_EQ(layer->frame().midY(), 50);

    // A negative frame is standardized first, as on the platform.
    auto plain = Layer::create();
    // The origin moves to the opposite corner, 10 - 4 = 6 and 10 - 6 = 4, and the size turns
    // positive.
    plain->setFrame({ 10, 10, -4, -6 });
    EXPECT_EQ(plain->frame(), (Rect { 6, 4, 4, 6 }));
}

TEST(Layer, PointsAndRectsConvertThroughEveryLayerBetween)
{
    auto root = Layer::create();
    root->setFrame({ 0, 0, 400, 400 });
    auto parent = Layer::create();
    parent->setFrame({ 100, 50, 200, 200 });
    // The size is unchanged, so the frame stays at 100, 50; only the coordinates inside the parent
    // shift. The child's position, equal to the new origin, therefore falls on the parent's top
    // left corner.
    parent->setBounds({ 10, 20, 200, 200 }); // scrolled content: the bounds' origin shifts the sublayers
    auto child = Layer::create();
    child->setAnchorPoint({ 0, 0 });
    child->setPosition({ 10, 20 });
    child->setBounds({ 0, 0, 50, 50 });
    child->setTransform(Transform3D::makeScale(2, 2, 1));
    auto other = Layer::create();
    other->setFrame({ 300, 300, 10, 10 });
    root->addSublayer(parent);
    parent->addSublayer(child);
    root->addSublayer(other);

    // Traced outwards: 5, 5 doubles to 10, 10; the child's position makes it 20, 30 in the parent;
    // taking off the bounds' origin leaves 10, 10; the parent's frame adds 100, 50 and gives 110,
    // 60.
    expectNear(child->convertPointTo({ 5, 5 }, root.get()), { 110, 60 });
    expectNear(child->convertPointTo({ 5, 5 }, nullptr), { 110, 60 }); // null: the tree's root
    // Up to the common root and down again: 110 - 300 = -190 and 60 - 300 = -240. The next line
    // asks the same from the other side and must agree.
    expectNear(child->convertPointTo({ 5, 5 }, other.get()), { -190, -240 });
    expectNear(other->convertPointFrom({ 5, 5 }, child.get()), { -190, -240 });
    expectNear(child->convertPointFrom({ 110, 60 }, root.get()), { 5, 5 });
    // The origin maps to the child's corner at 100, 50, and the size is scaled by 2.
    expectNear(child->convertRectTo({ 0, 0, 10, 5 }, root.get()), { 100, 50, 20, 10 });

    // Two trees meet in the space of their roots' positions.
    auto lone = Layer::create();
    lone->setFrame({ 50, 50, 10, 10 });
    // The lone layer's corner is at 50, 50 outside both trees. Seen from the child, whose corner
    // is at 100, 50 with a scale of 2, that is (50 - 100) / 2 = -25 and (50 - 50) / 2 = 0.
    expectNear(lone->convertPointTo({ 0, 0 }, child.get()), { -25, 0 });
}

TEST(Layer, SublayersKeepTheirOrderAndOneSuperlayer)
{
    // Joins the names from the first sublayer to the last, that is from back to front.
    auto names = [](const Layer& layer) {
        std::string text;
        for (const auto& sublayer : layer.sublayers())
            text += sublayer->name();
        return text;
    };
    auto make = [](const char* name) {
        auto layer = Layer::create();
        layer->setName(name);
        return layer;
    };
    auto parent = Layer::create();
    auto a = make("a"), b = make("b"), c = make("c"), d = make("d");
    parent->addSublayer(a);
    parent->addSublayer(b);
    parent->insertSublayer(c, 0);
    EXPECT_EQ(names(*parent), "cab");
    // The layer is already a sublayer, so it must be taken out before its new place is worked out.
    // It moves and does not appear twice.
    parent->insertSublayerAbove(c, b.get());
    EXPECT_EQ(names(*parent), "abc");
    parent->insertSublayerBelow(c, a.get());
    EXPECT_EQ(names(*parent), "cab");
    // An index past the end is taken as the end.
    parent->insertSublayer(d, 99);
    EXPECT_EQ(names(*parent), "cabd");
    parent->addSublayer(a); // already here: to the front
    EXPECT_EQ(names(*parent), "cbda");

    auto other = Layer::create();
    // Adding to a second parent takes the layer out of the first one, so a layer is never listed
    // under two.
    other->addSublayer(b);
    EXPECT_EQ(names(*parent), "cda");
    EXPECT_EQ(b->superlayer(), other);
    b->removeFromSuperlayer();
    EXPECT_EQ(b->superlayer(), nullptr);
    EXPECT_TRUE(other->sublayers().empty());

    // A mask belongs to no tree.
    parent->setMask(d);
    // The mask was still a sublayer when it was set, so setting it also had to take it out of the
    // list: "cda" becomes "ca".
    EXPECT_EQ(names(*parent), "ca");
    EXPECT_EQ(d->superlayer(), nullptr);
}

// Covers the layer itself and one of its ancestors. Either would close a loop in the tree, and a
// walk up the superlayers would then have no end. The suite's name ends in DeathTest because
// GoogleTest runs such suites before the others.
TEST(LayerDeathTest, ALayerCannotGoBelowItself)
{
    auto parent = Layer::create();
    auto child = Layer::create();
    parent->addSublayer(child);
    EXPECT_DEATH(parent->addSublayer(parent), "cannot be added below itself");
    EXPECT_DEATH(child->addSublayer(parent), "cannot be added below itself");
}

TEST(Layer, ALayoutPassRunsTopDownOverTheMarkedLayersOnly)
{
    LayoutLog log;
    auto root = named("root", log);
    auto left = named("left", log);
    auto right = named("right", log);
    auto leaf = named("leaf", log);
    root->addSublayer(left);
    root->addSublayer(right);
    left->addSublayer(leaf);
    // No layer was marked by hand. The root was marked by gaining left and right, and left by
    // gaining the leaf, so right and the leaf have no layout.
    root->layoutIfNeeded();
    EXPECT_EQ(log.entries, (std::vector<std::string> { "root", "left" })) << "adding marks the superlayer";
    log.entries.clear();

    root->layoutIfNeeded();
    EXPECT_TRUE(log.entries.empty()) << "nothing is marked";

    leaf->setNeedsLayout();
    right->setBounds({ 0, 0, 10, 10 }); // a new size marks the layer
    right->setPosition({ 50, 50 }); // a move does not
    EXPECT_TRUE(leaf->needsLayout());
    // Left and the root are unmarked, so the pass starts and ends at the leaf. Right lies outside
    // that chain and keeps its mark, which matters for the last pass of this test.
    leaf->layoutIfNeeded(); // from the topmost marked layer of its chain: none above the leaf
    EXPECT_EQ(log.entries, (std::vector<std::string> { "leaf" }));
    log.entries.clear();

    // A layout that marks layers below it has them laid out in the same pass.
    log.onLayout = [&](Layer& layer) {
        // The new size marks the leaf while the root is being laid out, before the pass has gone
        // down to it.
        if (layer.name() == "root")
            leaf->setBounds({ 0, 0, 5, 5 });
    };
    root->setNeedsLayout();
    leaf->layoutIfNeeded(); // the topmost marked layer is the root
    // Right appears because of the mark it kept from its earlier change of size. Left is passed
    // through on the way to the leaf but has no entry, since it is not marked itself.
    EXPECT_EQ(log.entries, (std::vector<std::string> { "root", "leaf", "right" })) << "depth first, in order";
    EXPECT_FALSE(root->needsLayout());
    EXPECT_FALSE(leaf->needsLayout());
}

// A round lays out the sublayers it began with, in order, each subtree whole before the next: one
// that leaves during the round is skipped, one added waits for the next round.
TEST(Layer, ALayoutRoundKeepsItsSublayersAsTheyWere)
{
    struct Case {
        const char* name;
        std::function<void(Layer& laidOut, Layer& root, LayoutLog& log)> onLayout;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        { "nothing changes", [](Layer&, Layer&, LayoutLog&) {}, { "root", "a1", "b", "c" } },
        { "a later sublayer leaves",
            [](Layer& laidOut, Layer& root, LayoutLog&) {
                // The sublayers are a, b and c, so index 2 is c. The tree holds the only lasting
                // reference to it, so the pass must cope with c leaving for good. The removal
                // marks the root, which explains the second "root" entry.
                if (laidOut.name() == "a1")
                    root.sublayers()[2]->removeFromSuperlayer();
            },
            { "root", "a1", "b", "root" } },
        { "a sublayer is added",
            [](Layer& laidOut, Layer& root, LayoutLog& log) {
                // Acts on one layout only; otherwise later layouts would add further sublayers.
                // Gaining d marks the root again, and the round that follows reaches d through it.
                if (laidOut.name() != "a1")
                    return;
                auto added = named("d", log);
                added->setNeedsLayout();
                root.addSublayer(added);
            },
            { "root", "a1", "b", "c", "root", "d" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutLog log;
        auto root = named("root", log);
        auto a = named("a", log);
        auto a1 = named("a1", log);
        root->addSublayer(a);
        a->addSublayer(a1);
        root->addSublayer(named("b", log));
        root->addSublayer(named("c", log));
        // Uses up the marks left by building the tree, while no callback is set yet, so that the
        // measured pass starts from the marks set below.
        root->layoutIfNeeded();
        log.entries.clear();
        // The layer a is left out on purpose: the pass must go through an unmarked layer to reach
        // a1.
        for (auto* layer : { a1.get(), root->sublayers()[1].get(), root->sublayers()[2].get(), root.get() })
            layer->setNeedsLayout();
        log.onLayout = [&](Layer& layer) { c.onLayout(layer, *root, log); };
        root->layoutIfNeeded();
        EXPECT_EQ(log.entries, c.entries);
    }
}

// Root and child mark each other in turn, so 200 entries are 100 layouts for each. Without a limit
// per pass the call would never return.
TEST(Layer, LayoutsThatKeepMarkingEachOtherStop)
{
    LayoutLog log;
    auto root = named("root", log);
    auto child = named("child", log);
    root->addSublayer(child);
    log.onLayout = [&](Layer& layer) {
        if (layer.name() == "child")
            root->setNeedsLayout();
        else
            child->setNeedsLayout();
    };
    root->layoutIfNeeded();
    EXPECT_EQ(log.entries.size(), 200u);
}

// The budget belongs to the pass and not to a single call or round, so a nested layoutIfNeeded
// must draw on the same one. When it is used up, the layer that keeps marking itself is reported
// once and stays marked.
TEST(Layer, OneBudgetPerPassEndsALayoutLoopWithOneReport)
{
    Testing::DiagnosticsCapture<QuartzCore::LayoutLoopReport> reports;
    struct Case {
        const char* name;
        int depth; // of the restless layer below the root
        bool marksParent;
        bool nested; // the parent's layout lays out its sublayers itself
    } cases[] = {
        { "marks itself", 1, false, false },
        { "marks itself and its parent", 1, true, false },
        { "marks itself and its parent, three deep", 3, true, false },
        { "inside a nested layoutIfNeeded", 3, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        LayoutLog log;
        std::vector<std::shared_ptr<Layer>> chain { named("0", log) };
        for (int i = 1; i <= c.depth; ++i) {
            chain.push_back(named(std::to_string(i), log));
            chain[i - 1]->addSublayer(chain[i]);
        }
        // A reference into the vector, valid because the chain does not grow after this point.
        const auto& restless = chain.back();
        Layer* parent = chain[chain.size() - 2].get();
        log.onLayout = [&](Layer& layer) {
            if (&layer == restless.get()) {
                layer.setNeedsLayout();
                if (c.marksParent)
                    parent->setNeedsLayout();
            } else if (c.nested && &layer == parent) {
                restless->layoutIfNeeded();
            }
        };
        // Gaining a sublayer marks only the parent, so the last layer of the chain has to be
        // marked by hand.
        restless->setNeedsLayout();
        chain[0]->layoutIfNeeded();
        std::map<std::string, int> layouts;
        for (const auto& name : log.entries)
            ++layouts[name];
        // No layer may exceed the limit, but only the restless one has to reach it exactly.
        for (const auto& [name, count] : layouts)
            EXPECT_LE(count, Layer::maximumLayoutsPerPass) << name;
        EXPECT_EQ(layouts[restless->name()], Layer::maximumLayoutsPerPass);
        ASSERT_EQ(reports.count(), 1u) << "one report for the pass";
        EXPECT_EQ(reports.reports()[0].layer.get(), restless.get());
        EXPECT_NE(reports.reports()[0].message.find(restless->name()), std::string::npos)
            << reports.reports()[0].message;
        EXPECT_TRUE(restless->needsLayout()) << "it waits for the next pass";

        // The next pass has a budget of its own.
        log.entries.clear();
        // Nothing needs marking again: the restless layer kept its mark when the first pass gave
        // up. The second pass adds one report, which makes two.
        chain[0]->layoutIfNeeded();
        EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), restless->name()),
            Layer::maximumLayoutsPerPass);
        EXPECT_EQ(reports.count(), 2u);
        // The callback refers to the chain and its parent pointer, which are destroyed before the
        // log. Dropping it keeps it from running after them.
        log.onLayout = nullptr;
    }
}

TEST(Layer, AContextRootIsLaidOutAtTheEndOfTheMainLoopTurn)
{
    // Drains whatever earlier tests queued, so that the counts below belong to this test alone.
    Dispatch::MainLoop::runUntilIdle();
    LayoutLog log;
    auto root = named("root", log);
    auto child = named("child", log);
    root->addSublayer(child);
    EXPECT_EQ(Dispatch::MainLoop::pendingCount(), 0u) << "a tree that is not shown waits for layoutIfNeeded";

    root->setContextRoot(true);
    child->setNeedsLayout();
    child->setBounds({ 0, 0, 1, 1 });
    // Two marks on the child and the root's older mark from gaining it end in a single commit.
    // That older mark is why "root" is expected although only the child is touched here.
    EXPECT_EQ(Dispatch::MainLoop::runUntilIdle(), 1u) << "one commit for the turn";
    EXPECT_EQ(log.entries, (std::vector<std::string> { "root", "child" }));

    log.entries.clear();
    root->setContextRoot(false);
    child->setNeedsLayout();
    EXPECT_EQ(Dispatch::MainLoop::runUntilIdle(), 0u);
    // Once the tree is no longer a context root, even an explicit flush must not lay it out.
    QuartzCore::Transaction::flush();
    EXPECT_TRUE(log.entries.empty());
}

TEST(ShapeLayer, StartsWithThePlatformsDefaults)
{
    auto shape = QuartzCore::ShapeLayer::create();
    // Path and stroke colour start absent while the fill is black, so a new shape is filled but
    // not outlined, whatever its line width says.
    EXPECT_FALSE(shape->path());
    EXPECT_EQ(shape->fillColor(), CoreGraphics::Color::black());
    EXPECT_FALSE(shape->strokeColor());
    EXPECT_EQ(shape->lineWidth(), 1);
    EXPECT_EQ(shape->miterLimit(), 10);
    EXPECT_EQ(shape->strokeEnd(), 1);
    CoreGraphics::Path path;
    path.addRect({ 1, 2, 3, 4 });
    shape->setPath(path);
    EXPECT_EQ(shape->path()->boundingBox(), (Rect { 1, 2, 3, 4 }));
    // A rectangle is a move to its origin, three lines and a close, five elements in all.
    EXPECT_EQ(shape->path()->elements().size(), 5u);
    EXPECT_EQ(shape->path()->currentPoint(), (Point { 1, 2 })) << "a closed subpath ends at its start";
}
