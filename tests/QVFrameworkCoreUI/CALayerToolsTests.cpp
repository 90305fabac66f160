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
        anchored->setAnchorPoint({ 0, 0 });
        anchored->setFrame({ 10, 20, 30, 40 });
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
const auto odd = view({ 0, 0, 101, 35 });
const auto placed = view({ 0, 10, 50, 25 });
const auto relative = view({ 5, 7, 20, 20 });
const auto upper = view({ 0, 30, 10, 20 }); // frame maximum y 50
const auto lower = view({ 0, 150, 10, 10 }); // frame minimum y 150
const ViewList narrow { view({ 0, 0, 20, 50 }), view({ 0, 0, 30, 60 }) };
const ViewList wide { view({ 0, 0, 60, 10 }), view({ 0, 0, 70, 10 }) };

} // namespace

TEST(CALayerTools, ReadersTakeTheOriginFromTheFrameAndTheSizeFromTheBounds)
{
    Layers layers;
    struct Case {
        const char* name;
        Float (*plain)(const Layer&);
        Float (*runtime)(const Layer&);
        Float anchored, scaled;
    } cases[] = {
        { "top", LayerPlacement::top, qvTop, 20, 20 },
        { "bottom", LayerPlacement::bottom, qvBottom, 60, 40 },
        { "left", LayerPlacement::left, qvLeft, 10, 10 },
        { "right", LayerPlacement::right, qvRight, 40, 25 },
        { "width", LayerPlacement::width, qvWidth, 30, 15 },
        { "height", LayerPlacement::height, qvHeight, 40, 20 },
        { "middle", LayerPlacement::middle, qvMiddle, 40, 30 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.plain(*layers.anchored), c.anchored);
        EXPECT_EQ(c.runtime(*layers.anchored), c.anchored);
        EXPECT_EQ(c.plain(*layers.scaled), c.scaled);
        EXPECT_EQ(c.runtime(*layers.scaled), c.scaled);
    }
}

TEST(CALayerTools, BothFormsOfEveryOperationWriteTheSameFrame)
{
    const auto& V = *container;
    struct Case {
        const char* name;
        Operation plain;
        Operation runtime;
        Rect anchored;
        Rect scaled;
    } cases[] = {
        { "setWidth", [](Layer& l) { LayerPlacement::setWidth(l, 60); }, [](Layer& l) { qvSetWidth(l, 60); },
            { 10, 20, 60, 40 }, { 10, 20, 60, 40 } },
        { "setHeight", [](Layer& l) { LayerPlacement::setHeight(l, 60); },
            [](Layer& l) { qvSetHeight(l, 60); }, { 10, 20, 30, 60 }, { 10, 20, 30, 60 } },
        { "setWidthHeight", [](Layer& l) { LayerPlacement::setWidthHeight(l, 5, 6); },
            [](Layer& l) { qvSetWidthHeight(l, 5, 6); }, { 10, 20, 5, 6 }, { 10, 20, 5, 6 } },
        { "setTop", [](Layer& l) { LayerPlacement::setTop(l, 0); }, [](Layer& l) { qvSetTop(l, 0); },
            { 10, 0, 30, 40 }, { 10, 0, 30, 40 } },
        { "setBottom", [](Layer& l) { LayerPlacement::setBottom(l, 100); },
            [](Layer& l) { qvSetBottom(l, 100); }, { 10, 60, 30, 40 }, { 10, 60, 30, 40 } },
        { "setLeft", [](Layer& l) { LayerPlacement::setLeft(l, 0); }, [](Layer& l) { qvSetLeft(l, 0); },
            { 0, 20, 30, 40 }, { 0, 20, 30, 40 } },
        { "setRight", [](Layer& l) { LayerPlacement::setRight(l, 100); },
            [](Layer& l) { qvSetRight(l, 100); }, { 70, 20, 30, 40 }, { 70, 20, 30, 40 } },
        { "setLeftTop", [](Layer& l) { LayerPlacement::setLeftTop(l, 1, 2); },
            [](Layer& l) { qvSetLeftTop(l, 1, 2); }, { 1, 2, 30, 40 }, { 1, 2, 30, 40 } },
        { "setLeftWidth", [](Layer& l) { LayerPlacement::setLeftWidth(l, 1, 9); },
            [](Layer& l) { qvSetLeftWidth(l, 1, 9); }, { 1, 20, 9, 40 }, { 1, 20, 9, 40 } },
        { "setLeftTopWidthHeight", [](Layer& l) { LayerPlacement::setLeftTopWidthHeight(l, 1, 2, 3, 4); },
            [](Layer& l) { qvSetLeftTopWidthHeight(l, 1, 2, 3, 4); }, { 1, 2, 3, 4 }, { 1, 2, 3, 4 } },

        { "alignRight with padding", [&](Layer& l) { LayerPlacement::alignRight(l, V, 5); },
            [&](Layer& l) { qvAlignRight(l, V, 5); }, { 65, 20, 30, 40 }, { 65, 20, 30, 40 } },
        { "alignRight", [&](Layer& l) { LayerPlacement::alignRight(l, V); },
            [&](Layer& l) { qvAlignRight(l, V); }, { 70, 20, 30, 40 }, { 70, 20, 30, 40 } },
        { "alignBottom with padding", [&](Layer& l) { LayerPlacement::alignBottom(l, V, 5); },
            [&](Layer& l) { qvAlignBottom(l, V, 5); }, { 10, 155, 30, 40 }, { 10, 155, 30, 40 } },
        { "alignBottom", [&](Layer& l) { LayerPlacement::alignBottom(l, V); },
            [&](Layer& l) { qvAlignBottom(l, V); }, { 10, 160, 30, 40 }, { 10, 160, 30, 40 } },
        { "alignCenter", [&](Layer& l) { LayerPlacement::alignCenter(l, V); },
            [&](Layer& l) { qvAlignCenter(l, V); }, { 35, 20, 30, 40 }, { 35, 20, 30, 40 } },
        { "alignCenter rounds 35.5 up", [](Layer& l) { LayerPlacement::alignCenter(l, *odd); },
            [](Layer& l) { qvAlignCenter(l, *odd); }, { 36, 20, 30, 40 }, { 36, 20, 30, 40 } },
        { "alignMiddle", [&](Layer& l) { LayerPlacement::alignMiddle(l, V); },
            [&](Layer& l) { qvAlignMiddle(l, V); }, { 10, 80, 30, 40 }, { 10, 80, 30, 40 } },
        { "alignMiddle with padding", [&](Layer& l) { LayerPlacement::alignMiddle(l, V, 5); },
            [&](Layer& l) { qvAlignMiddle(l, V, 5); }, { 10, 85, 30, 40 }, { 10, 85, 30, 40 } },
        { "alignMiddle rounds -2.5 away from zero", [](Layer& l) { LayerPlacement::alignMiddle(l, *odd); },
            [](Layer& l) { qvAlignMiddle(l, *odd); }, { 10, -3, 30, 40 }, { 10, -3, 30, 40 } },

        { "putNextTo with padding", [](Layer& l) { LayerPlacement::putNextTo(l, *placed, 4); },
            [](Layer& l) { qvPutNextTo(l, *placed, 4); }, { 54, 20, 30, 40 }, { 54, 20, 30, 40 } },
        { "putNextTo", [](Layer& l) { LayerPlacement::putNextTo(l, *placed); },
            [](Layer& l) { qvPutNextTo(l, *placed); }, { 50, 20, 30, 40 }, { 50, 20, 30, 40 } },
        { "putLeftOf with padding", [](Layer& l) { LayerPlacement::putLeftOf(l, *placed, 4); },
            [](Layer& l) { qvPutLeftOf(l, *placed, 4); }, { -34, 20, 30, 40 }, { -19, 20, 30, 40 } },
        { "putLeftOf", [](Layer& l) { LayerPlacement::putLeftOf(l, *placed); },
            [](Layer& l) { qvPutLeftOf(l, *placed); }, { -30, 20, 30, 40 }, { -15, 20, 30, 40 } },
        { "putBelow with padding", [](Layer& l) { LayerPlacement::putBelow(l, *placed, 4); },
            [](Layer& l) { qvPutBelow(l, *placed, 4); }, { 10, 39, 30, 40 }, { 10, 39, 30, 40 } },
        { "putBelow", [](Layer& l) { LayerPlacement::putBelow(l, *placed); },
            [](Layer& l) { qvPutBelow(l, *placed); }, { 10, 35, 30, 40 }, { 10, 35, 30, 40 } },
        { "putAbove with padding", [](Layer& l) { LayerPlacement::putAbove(l, *placed, 4); },
            [](Layer& l) { qvPutAbove(l, *placed, 4); }, { 10, -34, 30, 40 }, { 10, -14, 30, 40 } },
        { "putAbove", [](Layer& l) { LayerPlacement::putAbove(l, *placed); },
            [](Layer& l) { qvPutAbove(l, *placed); }, { 10, -30, 30, 40 }, { 10, -10, 30, 40 } },
        { "putRelativelyNextTo", [](Layer& l) { LayerPlacement::putRelativelyNextTo(l, *relative); },
            [](Layer& l) { qvPutRelativelyNextTo(l, *relative); }, { 25, 7, 30, 40 }, { 25, 7, 30, 40 } },
        { "putRelativelyNextTo with padding",
            [](Layer& l) { LayerPlacement::putRelativelyNextTo(l, *relative, 3); },
            [](Layer& l) { qvPutRelativelyNextTo(l, *relative, 3); }, { 28, 7, 30, 40 }, { 28, 7, 30, 40 } },
        { "putRelativelyLeftOf", [](Layer& l) { LayerPlacement::putRelativelyLeftOf(l, *relative, 3); },
            [](Layer& l) { qvPutRelativelyLeftOf(l, *relative, 3); }, { -28, 7, 30, 40 },
            { -13, 7, 30, 40 } },
        { "putRelativelyLeftOf without padding",
            [](Layer& l) { LayerPlacement::putRelativelyLeftOf(l, *relative); },
            [](Layer& l) { qvPutRelativelyLeftOf(l, *relative); }, { -25, 7, 30, 40 }, { -10, 7, 30, 40 } },
        { "putRelativelyBelow", [](Layer& l) { LayerPlacement::putRelativelyBelow(l, *relative, 3); },
            [](Layer& l) { qvPutRelativelyBelow(l, *relative, 3); }, { 5, 30, 30, 40 }, { 5, 30, 30, 40 } },
        { "putRelativelyBelow without padding",
            [](Layer& l) { LayerPlacement::putRelativelyBelow(l, *relative); },
            [](Layer& l) { qvPutRelativelyBelow(l, *relative); }, { 5, 27, 30, 40 }, { 5, 27, 30, 40 } },
        { "putRelativelyAbove", [](Layer& l) { LayerPlacement::putRelativelyAbove(l, *relative, 3); },
            [](Layer& l) { qvPutRelativelyAbove(l, *relative, 3); }, { 5, -36, 30, 40 }, { 5, -16, 30, 40 } },
        { "putRelativelyAbove without padding",
            [](Layer& l) { LayerPlacement::putRelativelyAbove(l, *relative); },
            [](Layer& l) { qvPutRelativelyAbove(l, *relative); }, { 5, -33, 30, 40 }, { 5, -13, 30, 40 } },

        { "centerIn", [&](Layer& l) { LayerPlacement::centerIn(l, V); },
            [&](Layer& l) { qvCenterInView(l, V); }, { 35, 80, 30, 40 }, { 35, 80, 30, 40 } },
        { "centerHorizontal", [&](Layer& l) { LayerPlacement::centerHorizontal(l, V); },
            [&](Layer& l) { qvCenterHorizontalInView(l, V); }, { 35, 20, 30, 40 }, { 35, 20, 30, 40 } },
        { "centerVertical", [&](Layer& l) { LayerPlacement::centerVertical(l, V); },
            [&](Layer& l) { qvCenterVerticalInView(l, V); }, { 10, 80, 30, 40 }, { 10, 80, 30, 40 } },
        { "fillRemainingWidth", [&](Layer& l) { LayerPlacement::fillRemainingWidth(l, V, narrow); },
            [&](Layer& l) { qvFillRemainingWidthInView(l, V, narrow); }, { 10, 20, 50, 40 },
            { 10, 20, 50, 40 } },
        { "fillRemainingWidth clamps at 0", [&](Layer& l) { LayerPlacement::fillRemainingWidth(l, V, wide); },
            [&](Layer& l) { qvFillRemainingWidthInView(l, V, wide); }, { 10, 20, 0, 40 }, { 10, 20, 0, 40 } },
        { "fillRemainingWidth of no views", [&](Layer& l) { LayerPlacement::fillRemainingWidth(l, V, {}); },
            [&](Layer& l) { qvFillRemainingWidthInView(l, V, {}); }, { 10, 20, 100, 40 },
            { 10, 20, 100, 40 } },
        { "fillRemainingHeight", [&](Layer& l) { LayerPlacement::fillRemainingHeight(l, V, narrow); },
            [&](Layer& l) { qvFillRemainingHeightInView(l, V, narrow); }, { 10, 20, 30, 90 },
            { 10, 20, 30, 90 } },
        { "fillRemainingHeight clamps at 0",
            [&](Layer& l) { LayerPlacement::fillRemainingHeight(l, *odd, narrow); },
            [&](Layer& l) { qvFillRemainingHeightInView(l, *odd, narrow); }, { 10, 20, 30, 0 },
            { 10, 20, 30, 0 } },
        { "fill", [&](Layer& l) { LayerPlacement::fill(l, V, 10); },
            [&](Layer& l) { qvFillInView(l, V, 10); }, { 10, 10, 80, 180 }, { 10, 10, 80, 180 } },
        // Not clamped: the layer takes the negative width as the platform's does, standardizing it.
        { "fill with a padding beyond half the width", [&](Layer& l) { LayerPlacement::fill(l, V, 60); },
            [&](Layer& l) { qvFillInView(l, V, 60); }, { 40, 60, 20, 80 }, { 40, 60, 20, 80 } },
        { "fill with four paddings", [&](Layer& l) { LayerPlacement::fill(l, V, 1, 2, 3, 4); },
            [&](Layer& l) { qvFillInView(l, V, 1, 2, 3, 4); }, { 1, 3, 97, 193 }, { 1, 3, 97, 193 } },
        { "makePadding", [](Layer& l) { LayerPlacement::makePadding(l, 5); },
            [](Layer& l) { qvMakePadding(l, 5); }, { 15, 25, 20, 30 }, { 15, 25, 20, 30 } },
        { "makePadding with four paddings", [](Layer& l) { LayerPlacement::makePadding(l, 1, 2, 3, 4); },
            [](Layer& l) { qvMakePaddingLeft(l, 1, 2, 3, 4); }, { 11, 23, 27, 33 }, { 11, 23, 27, 33 } },
        { "putVerticalBetween",
            [](Layer& l) { LayerPlacement::putVerticalBetween(l, *upper, 10, *lower, 20); },
            [](Layer& l) { qvPutVerticalBetweenView(l, *upper, 10, *lower, 20); }, { 10, 60, 30, 70 },
            { 10, 60, 30, 70 } },
        { "putVerticalBetween without paddings",
            [](Layer& l) { LayerPlacement::putVerticalBetween(l, *upper, *lower); },
            [](Layer& l) { qvPutVerticalBetweenView(l, *upper, *lower); }, { 10, 50, 30, 100 },
            { 10, 50, 30, 100 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Layers plain, runtime;
        c.plain(*plain.anchored);
        c.plain(*plain.scaled);
        c.runtime(*runtime.anchored);
        c.runtime(*runtime.scaled);
        EXPECT_EQ(plain.anchored->frame(), c.anchored);
        EXPECT_EQ(plain.scaled->frame(), c.scaled);
        EXPECT_EQ(runtime.anchored->frame(), c.anchored);
        EXPECT_EQ(runtime.scaled->frame(), c.scaled);
    }
}

namespace {

// Overrides the padded alignment and the top setter: the composed run-time forms follow, the plain
// names do not.
class NudgingLayer final : public Layer, public LayerTools {
public:
    using LayerTools::qvAlignRight;
    void qvAlignRight(Layer& self, const UIKit::View& view, Float padding) const override
    {
        LayerTools::qvAlignRight(self, view, padding + 1);
    }
    void qvSetTop(Layer& self, Float top) const override
    {
        tops.push_back(top);
        LayerTools::qvSetTop(self, top + 100);
    }
    mutable std::vector<Float> tops;
};

} // namespace

TEST(CALayerTools, ALayerClassThatOverridesAPaddedFormChangesTheFormsComposedOfIt)
{
    auto layer = std::make_shared<NudgingLayer>();
    layer->setFrame({ 10, 20, 30, 40 });
    qvAlignRight(*layer, *container);
    EXPECT_EQ(layer->frame().origin.x, 69) << "the unpadded form sends the overridden padded one";
    LayerPlacement::alignRight(*layer, *container);
    EXPECT_EQ(layer->frame().origin.x, 70) << "the plain name computes directly";

    qvPutVerticalBetweenView(*layer, *upper, *lower);
    EXPECT_EQ(layer->tops, (std::vector<Float> { 50 }));
    EXPECT_EQ(layer->frame(), (Rect { 70, 150, 30, 100 }))
        << "the height follows the computed top, not the layer's";

    auto plain = Layer::create();
    EXPECT_EQ(&LayerTools::of(*plain), &LayerTools::of(*Layer::create())) << "plain layers share the bodies";
    EXPECT_EQ(&LayerTools::of(*layer), static_cast<const LayerTools*>(layer.get()));
}

TEST(CALayerTools, RunTimeFormsOffTheMainThreadReportAndGoOnWhilePlainNamesDoNot)
{
    Testing::MainActorReports reports;
    Layers first, second, third;
    std::thread worker([&] {
        for (const auto& layer : { first.anchored, second.anchored, third.anchored })
            qvSetTop(*layer, 5);
        LayerPlacement::setTop(*first.scaled, 5);
        LayerPlacement::alignRight(*first.scaled, *container);
    });
    worker.join();
    EXPECT_EQ(reports.count(), 3u);
    EXPECT_EQ(reports.count("QVFrameworkCoreUI/CALayer+Tools"), 3u);
    EXPECT_EQ(first.anchored->frame().origin.y, 5) << "the operation went on";
    for (const auto& report : reports.reports())
        EXPECT_GT(report.line, 0);

    reports.clear();
    std::thread([&] {
        qvFillRemainingWidthInView(*first.anchored, *container, narrow); // the entry, then each listed view
        qvAlignBottom(*first.anchored, *container); // the entry, then the padded entry
    }).join();
    EXPECT_EQ(reports.count("QVFrameworkCoreUI/CALayer+Tools"), 5u);

    reports.clear();
    qvSetTop(*first.anchored, 1);
    EXPECT_EQ(reports.count(), 0u) << "on the main thread";
}
