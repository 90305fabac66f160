/*
 * Checks frame arithmetic on layers by running a table of operations and comparing the resulting
 * frames. Each operation has two forms: a body, called on the LayerTools object that
 * LayerTools::of returns for a layer, and a free function, the run-time form, which honours
 * overrides in the layer's class and reports calls made off the main thread. Both forms run on an
 * anchored and on a scaled layer and must agree with the same expected frame. The later tests
 * cover where the forms part: a layer class with overrides, and calls from a worker thread.
 */
#include "Platform/Testing/GeometryPrinting.h"
#include "Platform/Testing/MainActorReports.h"
#include "QVFrameworkCoreUI/Layout/CALayerTools.h"

#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using CoreGraphics::Rect;
using QuartzCore::Layer;
using namespace QVFrameworkCoreUI;

namespace {

using Operation = std::function<void(Layer&)>;

// Two layers with the frame (10, 20, 30, 40): one anchored at its top left (bounds 30 x 40), one
// scaled by 2 (bounds 15 x 20), so that the operations that read the bounds tell them apart.
struct Layers {
    std::shared_ptr<Layer> anchored = Layer::create();
    std::shared_ptr<Layer> scaled = Layer::create();
    Layers()
    {
        // The anchor point is set before the frame because moving it afterwards would shift the
        // frame, the position staying where it was.
        anchored->setAnchorPoint({ 0, 0 });
        anchored->setFrame({ 10, 20, 30, 40 });
        // The transform also comes first: setting the frame then divides by the scale, giving
        // bounds of 15 x 20. Applied afterwards, it would enlarge the frame to 60 x 80.
        scaled->setTransform(QuartzCore::Transform3D::makeScale(2, 2, 1));
        scaled->setFrame({ 10, 20, 30, 40 });
    }
};

std::shared_ptr<UIKit::View> view(Rect frame)
{
    return UIKit::View::create(frame);
}

// The container of most cases, and the views others are placed against.
const auto container = view({ 0, 0, 100, 200 });
// Odd sizes give halves when a 30 x 40 frame is centred: (101 - 30) / 2 = 35.5 becomes 36, and (35
// - 40) / 2 = -2.5 becomes -3.
const auto odd = view({ 0, 0, 101, 35 });
// Right edge 50, bottom edge 35. Its left edge is 0, so placing a layer to its left gives a
// negative x.
const auto placed = view({ 0, 10, 50, 25 });
// Right edge 25, bottom edge 27. Both origin coordinates are non-zero and differ, so the relative
// forms show that they take over the other coordinate from this view as well.
const auto relative = view({ 5, 7, 20, 20 });
const auto upper = view({ 0, 30, 10, 20 }); // frame maximum y 50
const auto lower = view({ 0, 150, 10, 10 }); // frame minimum y 150
// The widths add up to 50 and the heights to 110. In the container that leaves 100 - 50 = 50 and
// 200 - 110 = 90, while in the 35 high view nothing is left.
const ViewList narrow { view({ 0, 0, 20, 50 }), view({ 0, 0, 30, 60 }) };
// The widths add up to 130, more than the container's 100, so the remaining width has to stop at
// 0.
const ViewList wide { view({ 0, 0, 60, 10 }), view({ 0, 0, 70, 10 }) };

} // namespace

// For the scaled layer, bottom is 20 + 20 = 40 although its frame ends at 60, right is 10 + 15 =
// 25, and middle is 20 + 20 / 2 = 30. The anchored layer has equal frame and bounds sizes, so
// there bottom is 60, right 40 and middle 40.
TEST(CALayerTools, ReadersTakeTheOriginFromTheFrameAndTheSizeFromTheBounds)
{
    Layers layers;
    struct Case {
        const char* name;
        // The layer is an argument even of the member form, because plain layers share one
        // LayerTools object that holds no layer of its own.
        Float (LayerTools::*body)(const Layer&) const;
        Float (*runtime)(const Layer&);
        Float anchored, scaled;
    } cases[] = {
        { "top", &LayerTools::qvTop, qvTop, 20, 20 },
        { "bottom", &LayerTools::qvBottom, qvBottom, 60, 40 },
        { "left", &LayerTools::qvLeft, qvLeft, 10, 10 },
        { "right", &LayerTools::qvRight, qvRight, 40, 25 },
        { "width", &LayerTools::qvWidth, qvWidth, 30, 15 },
        { "height", &LayerTools::qvHeight, qvHeight, 40, 20 },
        { "middle", &LayerTools::qvMiddle, qvMiddle, 40, 30 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The parentheses around the member access are required, since a call binds tighter than
        // the .* operator.
        EXPECT_EQ((LayerTools::of(*layers.anchored).*c.body)(*layers.anchored), c.anchored);
        EXPECT_EQ(c.runtime(*layers.anchored), c.anchored);
        EXPECT_EQ((LayerTools::of(*layers.scaled).*c.body)(*layers.scaled), c.scaled);
        EXPECT_EQ(c.runtime(*layers.scaled), c.scaled);
    }
}

// Setters and alignments work with the frame size, so both layers give the same result: setBottom
// to 100 puts the top at 100 - 40 = 60 for each. Placing to the left or above subtracts the bounds
// size instead, and these rows are the ones whose two frames differ. For putLeftOf with padding 4
// and a left edge of 0, the anchored layer gets 0 - 30 - 4 = -34 and the scaled one 0 - 15 - 4 =
// -19. A change from frame to bounds, or back, shows in the scaled column.
TEST(CALayerTools, BothFormsOfEveryOperationWriteTheSameFrame)
{
    // Local short name for the container; the lambdas that use it capture by reference, while the
    // other views have namespace scope and need no capture.
    const auto& V = *container;
    // Four paddings are taken in the order left, right, top, bottom. Filling the 100 x 200
    // container with 1, 2, 3, 4 gives x 1, y 3, width 100 - 1 - 2 = 97 and height 200 - 3 - 4 =
    // 193. makePadding insets the layer's own frame in the same order: 10 + 1 = 11, 20 + 3 = 23,
    // 30 - 3 = 27 and 40 - 7 = 33.
    struct Case {
        const char* name;
        // Calls the member through the layer's tools object, with the layer passed a second time
        // as the one to change.
        Operation body;
        // Calls the free function of the same name, with the same arguments as the body beside it,
        // so one expected frame serves both.
        Operation runtime;
        // Expected frame of the layer with the 30 x 40 bounds. For putVerticalBetween with
        // paddings 10 and 20, the top is 50 + 10 = 60 and the height runs to 150 - 20 = 130, so it
        // is 70.
        Rect anchored;
        // Expected frame of the layer scaled by 2, given in frame coordinates, so after the
        // transform. Filling with padding 60 asks for x 60 and width 100 - 120 = -20, which
        // standardizes to x 40 and width 20 in both columns.
        Rect scaled;
    } cases[] = {
        { "setWidth", [](Layer& l) { LayerTools::of(l).qvSetWidth(l, 60); },
            [](Layer& l) { qvSetWidth(l, 60); }, { 10, 20, 60, 40 }, { 10, 20, 60, 40 } },
        { "setHeight", [](Layer& l) { LayerTools::of(l).qvSetHeight(l, 60); },
            [](Layer& l) { qvSetHeight(l, 60); }, { 10, 20, 30, 60 }, { 10, 20, 30, 60 } },
        { "setWidthHeight", [](Layer& l) { LayerTools::of(l).qvSetWidthHeight(l, 5, 6); },
            [](Layer& l) { qvSetWidthHeight(l, 5, 6); }, { 10, 20, 5, 6 }, { 10, 20, 5, 6 } },
        { "setTop", [](Layer& l) { LayerTools::of(l).qvSetTop(l, 0); }, [](Layer& l) { qvSetTop(l, 0); },
            { 10, 0, 30, 40 }, { 10, 0, 30, 40 } },
        { "setBottom", [](Layer& l) { LayerTools::of(l).qvSetBottom(l, 100); },
            [](Layer& l) { qvSetBottom(l, 100); }, { 10, 60, 30, 40 }, { 10, 60, 30, 40 } },
        { "setLeft", [](Layer& l) { LayerTools::of(l).qvSetLeft(l, 0); }, [](Layer& l) { qvSetLeft(l, 0); },
            { 0, 20, 30, 40 }, { 0, 20, 30, 40 } },
        { "setRight", [](Layer& l) { LayerTools::of(l).qvSetRight(l, 100); },
            [](Layer& l) { qvSetRight(l, 100); }, { 70, 20, 30, 40 }, { 70, 20, 30, 40 } },
        { "setLeftTop", [](Layer& l) { LayerTools::of(l).qvSetLeftTop(l, 1, 2); },
            [](Layer& l) { qvSetLeftTop(l, 1, 2); }, { 1, 2, 30, 40 }, { 1, 2, 30, 40 } },
        { "setLeftWidth", [](Layer& l) { LayerTools::of(l).qvSetLeftWidth(l, 1, 9); },
            [](Layer& l) { qvSetLeftWidth(l, 1, 9); }, { 1, 20, 9, 40 }, { 1, 20, 9, 40 } },
        { "setLeftTopWidthHeight", [](Layer& l) { LayerTools::of(l).qvSetLeftTopWidthHeight(l, 1, 2, 3, 4); },
            [](Layer& l) { qvSetLeftTopWidthHeight(l, 1, 2, 3, 4); }, { 1, 2, 3, 4 }, { 1, 2, 3, 4 } },

        { "alignRight with padding", [&](Layer& l) { LayerTools::of(l).qvAlignRight(l, V, 5); },
            [&](Layer& l) { qvAlignRight(l, V, 5); }, { 65, 20, 30, 40 }, { 65, 20, 30, 40 } },
        { "alignRight", [&](Layer& l) { LayerTools::of(l).qvAlignRight(l, V); },
            [&](Layer& l) { qvAlignRight(l, V); }, { 70, 20, 30, 40 }, { 70, 20, 30, 40 } },
        { "alignBottom with padding", [&](Layer& l) { LayerTools::of(l).qvAlignBottom(l, V, 5); },
            [&](Layer& l) { qvAlignBottom(l, V, 5); }, { 10, 155, 30, 40 }, { 10, 155, 30, 40 } },
        { "alignBottom", [&](Layer& l) { LayerTools::of(l).qvAlignBottom(l, V); },
            [&](Layer& l) { qvAlignBottom(l, V); }, { 10, 160, 30, 40 }, { 10, 160, 30, 40 } },
        { "alignCenter", [&](Layer& l) { LayerTools::of(l).qvAlignCenter(l, V); },
            [&](Layer& l) { qvAlignCenter(l, V); }, { 35, 20, 30, 40 }, { 35, 20, 30, 40 } },
        { "alignCenter rounds 35.5 up", [](Layer& l) { LayerTools::of(l).qvAlignCenter(l, *odd); },
            [](Layer& l) { qvAlignCenter(l, *odd); }, { 36, 20, 30, 40 }, { 36, 20, 30, 40 } },
        { "alignMiddle", [&](Layer& l) { LayerTools::of(l).qvAlignMiddle(l, V); },
            [&](Layer& l) { qvAlignMiddle(l, V); }, { 10, 80, 30, 40 }, { 10, 80, 30, 40 } },
        { "alignMiddle with padding", [&](Layer& l) { LayerTools::of(l).qvAlignMiddle(l, V, 5); },
            [&](Layer& l) { qvAlignMiddle(l, V, 5); }, { 10, 85, 30, 40 }, { 10, 85, 30, 40 } },
        { "alignMiddle rounds -2.5 away from zero",
            [](Layer& l) { LayerTools::of(l).qvAlignMiddle(l, *odd); },
            [](Layer& l) { qvAlignMiddle(l, *odd); }, { 10, -3, 30, 40 }, { 10, -3, 30, 40 } },

        { "putNextTo with padding", [](Layer& l) { LayerTools::of(l).qvPutNextTo(l, *placed, 4); },
            [](Layer& l) { qvPutNextTo(l, *placed, 4); }, { 54, 20, 30, 40 }, { 54, 20, 30, 40 } },
        { "putNextTo", [](Layer& l) { LayerTools::of(l).qvPutNextTo(l, *placed); },
            [](Layer& l) { qvPutNextTo(l, *placed); }, { 50, 20, 30, 40 }, { 50, 20, 30, 40 } },
        { "putLeftOf with padding", [](Layer& l) { LayerTools::of(l).qvPutLeftOf(l, *placed, 4); },
            [](Layer& l) { qvPutLeftOf(l, *placed, 4); }, { -34, 20, 30, 40 }, { -19, 20, 30, 40 } },
        { "putLeftOf", [](Layer& l) { LayerTools::of(l).qvPutLeftOf(l, *placed); },
            [](Layer& l) { qvPutLeftOf(l, *placed); }, { -30, 20, 30, 40 }, { -15, 20, 30, 40 } },
        { "putBelow with padding", [](Layer& l) { LayerTools::of(l).qvPutBelow(l, *placed, 4); },
            [](Layer& l) { qvPutBelow(l, *placed, 4); }, { 10, 39, 30, 40 }, { 10, 39, 30, 40 } },
        { "putBelow", [](Layer& l) { LayerTools::of(l).qvPutBelow(l, *placed); },
            [](Layer& l) { qvPutBelow(l, *placed); }, { 10, 35, 30, 40 }, { 10, 35, 30, 40 } },
        { "putAbove with padding", [](Layer& l) { LayerTools::of(l).qvPutAbove(l, *placed, 4); },
            [](Layer& l) { qvPutAbove(l, *placed, 4); }, { 10, -34, 30, 40 }, { 10, -14, 30, 40 } },
        { "putAbove", [](Layer& l) { LayerTools::of(l).qvPutAbove(l, *placed); },
            [](Layer& l) { qvPutAbove(l, *placed); }, { 10, -30, 30, 40 }, { 10, -10, 30, 40 } },
        { "putRelativelyNextTo", [](Layer& l) { LayerTools::of(l).qvPutRelativelyNextTo(l, *relative); },
            [](Layer& l) { qvPutRelativelyNextTo(l, *relative); }, { 25, 7, 30, 40 }, { 25, 7, 30, 40 } },
        { "putRelativelyNextTo with padding",
            [](Layer& l) { LayerTools::of(l).qvPutRelativelyNextTo(l, *relative, 3); },
            [](Layer& l) { qvPutRelativelyNextTo(l, *relative, 3); }, { 28, 7, 30, 40 }, { 28, 7, 30, 40 } },
        { "putRelativelyLeftOf", [](Layer& l) { LayerTools::of(l).qvPutRelativelyLeftOf(l, *relative, 3); },
            [](Layer& l) { qvPutRelativelyLeftOf(l, *relative, 3); }, { -28, 7, 30, 40 },
            { -13, 7, 30, 40 } },
        { "putRelativelyLeftOf without padding",
            [](Layer& l) { LayerTools::of(l).qvPutRelativelyLeftOf(l, *relative); },
            [](Layer& l) { qvPutRelativelyLeftOf(l, *relative); }, { -25, 7, 30, 40 }, { -10, 7, 30, 40 } },
        { "putRelativelyBelow", [](Layer& l) { LayerTools::of(l).qvPutRelativelyBelow(l, *relative, 3); },
            [](Layer& l) { qvPutRelativelyBelow(l, *relative, 3); }, { 5, 30, 30, 40 }, { 5, 30, 30, 40 } },
        { "putRelativelyBelow without padding",
            [](Layer& l) { LayerTools::of(l).qvPutRelativelyBelow(l, *relative); },
            [](Layer& l) { qvPutRelativelyBelow(l, *relative); }, { 5, 27, 30, 40 }, { 5, 27, 30, 40 } },
        { "putRelativelyAbove", [](Layer& l) { LayerTools::of(l).qvPutRelativelyAbove(l, *relative, 3); },
            [](Layer& l) { qvPutRelativelyAbove(l, *relative, 3); }, { 5, -36, 30, 40 }, { 5, -16, 30, 40 } },
        { "putRelativelyAbove without padding",
            [](Layer& l) { LayerTools::of(l).qvPutRelativelyAbove(l, *relative); },
            [](Layer& l) { qvPutRelativelyAbove(l, *relative); }, { 5, -33, 30, 40 }, { 5, -13, 30, 40 } },

        { "centerIn", [&](Layer& l) { LayerTools::of(l).qvCenterInView(l, V); },
            [&](Layer& l) { qvCenterInView(l, V); }, { 35, 80, 30, 40 }, { 35, 80, 30, 40 } },
        { "centerHorizontal", [&](Layer& l) { LayerTools::of(l).qvCenterHorizontalInView(l, V); },
            [&](Layer& l) { qvCenterHorizontalInView(l, V); }, { 35, 20, 30, 40 }, { 35, 20, 30, 40 } },
        { "centerVertical", [&](Layer& l) { LayerTools::of(l).qvCenterVerticalInView(l, V); },
            [&](Layer& l) { qvCenterVerticalInView(l, V); }, { 10, 80, 30, 40 }, { 10, 80, 30, 40 } },
        { "fillRemainingWidth", [&](Layer& l) { LayerTools::of(l).qvFillRemainingWidthInView(l, V, narrow); },
            [&](Layer& l) { qvFillRemainingWidthInView(l, V, narrow); }, { 10, 20, 50, 40 },
            { 10, 20, 50, 40 } },
        { "fillRemainingWidth clamps at 0",
            [&](Layer& l) { LayerTools::of(l).qvFillRemainingWidthInView(l, V, wide); },
            [&](Layer& l) { qvFillRemainingWidthInView(l, V, wide); }, { 10, 20, 0, 40 }, { 10, 20, 0, 40 } },
        { "fillRemainingWidth of no views",
            [&](Layer& l) { LayerTools::of(l).qvFillRemainingWidthInView(l, V, {}); },
            [&](Layer& l) { qvFillRemainingWidthInView(l, V, {}); }, { 10, 20, 100, 40 },
            { 10, 20, 100, 40 } },
        { "fillRemainingHeight",
            [&](Layer& l) { LayerTools::of(l).qvFillRemainingHeightInView(l, V, narrow); },
            [&](Layer& l) { qvFillRemainingHeightInView(l, V, narrow); }, { 10, 20, 30, 90 },
            { 10, 20, 30, 90 } },
        { "fillRemainingHeight clamps at 0",
            [&](Layer& l) { LayerTools::of(l).qvFillRemainingHeightInView(l, *odd, narrow); },
            [&](Layer& l) { qvFillRemainingHeightInView(l, *odd, narrow); }, { 10, 20, 30, 0 },
            { 10, 20, 30, 0 } },
        { "fill", [&](Layer& l) { LayerTools::of(l).qvFillInView(l, V, 10); },
            [&](Layer& l) { qvFillInView(l, V, 10); }, { 10, 10, 80, 180 }, { 10, 10, 80, 180 } },
        // Not clamped: the layer takes the negative width as the platform's does, standardizing it.
        { "fill with a padding beyond half the width",
            [&](Layer& l) { LayerTools::of(l).qvFillInView(l, V, 60); },
            [&](Layer& l) { qvFillInView(l, V, 60); }, { 40, 60, 20, 80 }, { 40, 60, 20, 80 } },
        { "fill with four paddings", [&](Layer& l) { LayerTools::of(l).qvFillInView(l, V, 1, 2, 3, 4); },
            [&](Layer& l) { qvFillInView(l, V, 1, 2, 3, 4); }, { 1, 3, 97, 193 }, { 1, 3, 97, 193 } },
        { "makePadding", [](Layer& l) { LayerTools::of(l).qvMakePadding(l, 5); },
            [](Layer& l) { qvMakePadding(l, 5); }, { 15, 25, 20, 30 }, { 15, 25, 20, 30 } },
        { "makePadding with four paddings",
            [](Layer& l) { LayerTools::of(l).qvMakePaddingLeft(l, 1, 2, 3, 4); },
            [](Layer& l) { qvMakePaddingLeft(l, 1, 2, 3, 4); }, { 11, 23, 27, 33 }, { 11, 23, 27, 33 } },
        { "putVerticalBetween",
            [](Layer& l) { LayerTools::of(l).qvPutVerticalBetweenView(l, *upper, 10, *lower, 20); },
            [](Layer& l) { qvPutVerticalBetweenView(l, *upper, 10, *lower, 20); }, { 10, 60, 30, 70 },
            { 10, 60, 30, 70 } },
        { "putVerticalBetween without paddings",
            [](Layer& l) { LayerTools::of(l).qvPutVerticalBetweenView(l, *upper, *lower); },
            [](Layer& l) { qvPutVerticalBetweenView(l, *upper, *lower); }, { 10, 50, 30, 100 },
            { 10, 50, 30, 100 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New layers for every case, and a separate pair for each form: the operations change the
        // frame in place, so shared layers would carry one result into the next.
        Layers bodied, runtime;
        c.body(*bodied.anchored);
        c.body(*bodied.scaled);
        c.runtime(*runtime.anchored);
        c.runtime(*runtime.scaled);
        EXPECT_EQ(bodied.anchored->frame(), c.anchored);
        EXPECT_EQ(bodied.scaled->frame(), c.scaled);
        EXPECT_EQ(runtime.anchored->frame(), c.anchored);
        EXPECT_EQ(runtime.scaled->frame(), c.scaled);
    }
}

namespace {

// Overrides the padded alignment and the top setter: the composed run-time forms follow, the
// original bodies do not.
class NudgingLayer final : public Layer, public LayerTools {
public:
    using LayerTools::qvAlignRight;
    // The using declaration above keeps the unpadded overload visible, which this override would
    // otherwise hide. The extra 1 makes a call that came through here recognizable by its result.
    void qvAlignRight(Layer& self, const UIKit::View& view, Float padding) const override
    {
        LayerTools::qvAlignRight(self, view, padding + 1);
    }
    // Records the top asked for, then stores one 100 lower down, so the test can tell the computed
    // value from the one the layer ends up with. The qualified call avoids recursing into this
    // override.
    void qvSetTop(Layer& self, Float top) const override
    {
        tops.push_back(top);
        LayerTools::qvSetTop(self, top + 100);
    }
    // Mutable because the overridden setter is const yet has to record its argument.
    mutable std::vector<Float> tops;
};

} // namespace

TEST(CALayerTools, ALayerClassThatOverridesAPaddedFormChangesTheFormsComposedOfIt)
{
    auto layer = std::make_shared<NudgingLayer>();
    layer->setFrame({ 10, 20, 30, 40 });
    // No padding is passed, so the override receives 0 and hands on 1: 100 - 30 - 1 = 69.
    qvAlignRight(*layer, *container);
    EXPECT_EQ(layer->frame().origin.x, 69) << "the unpadded form sends the overridden padded one";
    // Naming the base class switches off virtual dispatch, so the nudge is skipped: 100 - 30 - 0 =
    // 70. This x also remains for the frame compared below.
    layer->LayerTools::qvAlignRight(*layer, *container, 0);
    EXPECT_EQ(layer->frame().origin.x, 70) << "the original body computes directly";

    // The top is computed as 50 and sent to the overridden setter, which stores 150. The height is
    // 150 - 50 = 100; taken from the layer's stored top it would have been 0.
    qvPutVerticalBetweenView(*layer, *upper, *lower);
    // A single entry shows that the setter was reached once, and with the top before the nudge.
    EXPECT_EQ(layer->tops, (std::vector<Float> { 50 }));
    EXPECT_EQ(layer->frame(), (Rect { 70, 150, 30, 100 }))
        << "the height follows the computed top, not the layer's";

    auto plain = Layer::create();
    EXPECT_EQ(&LayerTools::of(*plain), &LayerTools::of(*Layer::create())) << "plain layers share the bodies";
    // A layer that derives from LayerTools is its own tools object, which is how its overrides are
    // found. The cast is needed because the LayerTools base has its own address inside the layer.
    EXPECT_EQ(&LayerTools::of(*layer), static_cast<const LayerTools*>(layer.get()));
}

// Reporting belongs to the run-time forms. The worker makes three such calls and two calls to
// bodies, so three reports are expected in total, all under the one file name.
TEST(CALayerTools, RunTimeFormsOffTheMainThreadReportAndGoOnWhileTheBodiesDoNot)
{
    Testing::MainActorReports reports;
    Layers first, second, third;
    std::thread worker([&] {
        for (const auto& layer : { first.anchored, second.anchored, third.anchored })
            qvSetTop(*layer, 5);
        // Neither body may add a report, although both run on the same worker thread as the calls
        // above.
        LayerTools::of(*first.scaled).qvSetTop(*first.scaled, 5);
        LayerTools::of(*first.scaled).qvAlignRight(*first.scaled, *container, 0);
    });
    // Waits for the worker, so that the counts and the changed frame are read after all its calls.
    worker.join();
    EXPECT_EQ(reports.count(), 3u);
    EXPECT_EQ(reports.count("QVFrameworkCoreUI/CALayer+Tools"), 3u);
    EXPECT_EQ(first.anchored->frame().origin.y, 5) << "the operation went on";
    for (const auto& report : reports.reports())
        EXPECT_GT(report.line, 0);

    // Starts the count again, so that the number below belongs to the nested calls alone.
    reports.clear();
    std::thread([&] {
        qvFillRemainingWidthInView(*first.anchored, *container, narrow); // the entry, then each listed view
        qvAlignBottom(*first.anchored, *container); // the entry, then the padded entry
    }).join();
    // The first call gives 1 for itself and 1 for each of the two views in narrow, which makes 3;
    // the second gives 1 for itself and 1 for the padded form it calls, which makes 2. A change in
    // how the forms are composed changes this sum.
    EXPECT_EQ(reports.count("QVFrameworkCoreUI/CALayer+Tools"), 5u);

    reports.clear();
    // The same function reported when the worker called it, so the thread is what makes the
    // difference here.
    qvSetTop(*first.anchored, 1);
    EXPECT_EQ(reports.count(), 0u) << "on the main thread";
}
