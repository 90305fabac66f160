// Drawing and layout input at the edges: degenerate transforms, broken contexts, the largest image,
// frames and constants that are not finite.
#include "Platform/QuartzCore/Layer.h"
#include "Platform/Testing/DiagnosticsCapture.h"
#include "Platform/UIKit/Drawing/GraphicsContext.h"
#include "Platform/UIKit/Drawing/ImageContext.h"
#include "Platform/UIKit/Drawing/LayerRendering.h"
#include "Platform/UIKit/Layout/LayoutConstraint.h"
#include "Platform/UIKit/Text/Font.h"
#include "Platform/UIKit/Text/Label.h"
#include "Platform/UIKit/Text/StringDrawing.h"
#include "Platform/UIKit/Views/View.h"

#include <cairo.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

using namespace UIKit;
using CoreGraphics::AffineTransform;
using CoreGraphics::Rect;

namespace {

constexpr double drawingNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double drawingInfinity = std::numeric_limits<double>::infinity();

std::size_t countInkedPixels(const Image& image)
{
    std::size_t count = 0;
    const Bitmap& bitmap = *image.cgImage();
    for (std::size_t i = 0; i < bitmap.width * bitmap.height; ++i)
        count += bitmap.pixels[i * 4 + 3] > 0 ? 1 : 0;
    return count;
}

} // namespace

// A scale of 0 (a pop-in's first frame) draws nothing and leaves the context working.
TEST(DrawingEdges, ADegenerateTransformDrawsNothingAndTheContextKeepsWorking)
{
    struct Case {
        const char* name;
        AffineTransform transform;
    };
    const Case cases[] = {
        { "scale 0", AffineTransform::makeScale(0, 0) },
        { "flat horizontally", AffineTransform::makeScale(0, 1) },
        { "not a number", AffineTransform::makeScale(drawingNaN, 1) },
        { "an infinite translation", AffineTransform::makeTranslation(drawingInfinity, 0) },
        { "a point stretched past Cairo's range", AffineTransform::makeScale(1e12, 1e12) },
        { "a translation past where a double holds a pixel", AffineTransform::makeTranslation(1e300, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto context = ImageContext::create({ 20, 20 });
        context->setFillColor(CoreGraphics::Color { 1, 0, 0, 1 });
        context->saveGState();
        context->concatCTM(c.transform);
        EXPECT_FALSE(context->transformIsDrawable());
        context->fillRect({ 0, 0, 20, 20 });
        context->clearRect({ 0, 0, 20, 20 });
        graphicsPushContext(*context);
        draw(AttributedString("12", {}), { 0, 0, 20, 20 });
        graphicsPopContext();
        context->restoreGState();
        EXPECT_FALSE(context->isBroken());
        auto nothing = context->makeImage();
        ASSERT_TRUE(nothing);
        EXPECT_EQ(countInkedPixels(*nothing), 0u);
        context->fillRect({ 0, 0, 10, 10 });
        auto image = context->makeImage();
        ASSERT_TRUE(image);
        EXPECT_EQ(countInkedPixels(*image), 100u) << "later drawing is kept";
    }

    // A layer tree whose middle layer is scaled to 0 draws its other layers.
    auto root = QuartzCore::Layer::create();
    root->setFrame({ 0, 0, 20, 20 });
    auto popping = QuartzCore::Layer::create();
    popping->setFrame({ 0, 0, 10, 10 });
    popping->setBackgroundColor(CoreGraphics::Color { 0, 0, 1, 1 });
    popping->setTransform(QuartzCore::Transform3D::makeScale(0, 0, 1));
    popping->setOpacity(0.5);
    root->addSublayer(popping);
    auto shown = QuartzCore::Layer::create();
    shown->setFrame({ 10, 10, 10, 10 });
    shown->setBackgroundColor(CoreGraphics::Color { 0, 1, 0, 1 });
    root->addSublayer(shown);
    auto context = ImageContext::create({ 20, 20 });
    renderLayer(*root, *context, RenderedValues::model);
    auto image = context->makeImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(countInkedPixels(*image), 100u);
}

// Glyphs larger than the font rasterizer takes (an em past 65,535 pixels) would put the context in
// Cairo's error state and leave the face failing in every context, and a transform past Cairo's
// fixed-point range would too: that text is skipped, the rest is drawn, and text drawn afterwards,
// anywhere, shows.
TEST(DrawingEdges, TextTooLargeToRasterizeIsSkippedAndTheContextKeepsWorking)
{
    struct Case {
        const char* name;
        AffineTransform transform;
        double pointSize;
        std::size_t inkedByFill; // a 10 x 10 fill at the origin under the transform
    };
    const Case cases[] = {
        { "a scale of 1e5", AffineTransform::makeScale(1e5, 1e5), 17, 400 },
        { "a scale of 1e5 across only", AffineTransform::makeScale(1e5, 1), 17, 200 },
        { "a font of 70,000 points", AffineTransform::identity(), 70'000, 100 },
        { "a scale of 1e12", AffineTransform::makeScale(1e12, 1e12), 17, 0 },
        { "a translation of 1e300", AffineTransform::makeTranslation(1e300, 0), 17, 0 },
        { "a translation of -1e300 down", AffineTransform::makeTranslation(0, -1e300), 17, 0 },
    };
    auto drawTwelve = [](ImageContext& context, double pointSize) {
        graphicsPushContext(context);
        draw(AttributedString("12", { { AttributedStringKey::font(), Font::systemFont(pointSize) } }),
            { 0, 0, 20, 20 });
        graphicsPopContext();
    };
    auto reference = ImageContext::create({ 20, 20 });
    drawTwelve(*reference, 17);
    std::size_t inkOfTwelve = countInkedPixels(*reference->makeImage());
    ASSERT_GT(inkOfTwelve, 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto context = ImageContext::create({ 20, 20 });
        context->setFillColor(CoreGraphics::Color { 1, 0, 0, 1 });
        context->saveGState();
        context->concatCTM(c.transform);
        drawTwelve(*context, c.pointSize);
        EXPECT_FALSE(context->isBroken());
        context->fillRect({ 0, 0, 10, 10 });
        context->restoreGState();
        auto image = context->makeImage();
        ASSERT_TRUE(image);
        EXPECT_EQ(countInkedPixels(*image), c.inkedByFill) << "the text drew nothing, the fill is kept";

        // Later text shows, in this context and in a new one.
        auto later = ImageContext::create({ 20, 20 });
        for (ImageContext* drawn : { context.get(), later.get() }) {
            drawn->clearRect({ 0, 0, 20, 20 });
            drawTwelve(*drawn, 17);
            auto after = drawn->makeImage();
            ASSERT_TRUE(after);
            EXPECT_EQ(countInkedPixels(*after), inkOfTwelve);
        }
    }

    // A label scaled up beside another view: the snapshot holds the other view.
    auto root = View::create({ 0, 0, 20, 20 });
    auto label = Label::create({ 0, 0, 20, 20 });
    label->setText("12");
    label->setTransform(AffineTransform::makeScale(1e5, 1e5));
    auto sibling = View::create({ 10, 10, 10, 10 });
    sibling->setBackgroundColor(Color::create(0, 0, 1, 1));
    root->addSubview(label);
    root->addSubview(sibling);
    auto context = ImageContext::create({ 20, 20 });
    renderLayer(*root->layer(), *context, RenderedValues::model);
    auto image = context->makeImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(countInkedPixels(*image), 100u);
}

// Once Cairo has failed, the context says so and gives no image rather than an empty one.
TEST(DrawingEdges, ABrokenContextGivesNoImage)
{
    auto context = ImageContext::create({ 10, 10 });
    cairo_t* cr = context->cairoContextForDrawing();
    ASSERT_NE(cr, nullptr);
    cairo_scale(cr, 0, 0); // Cairo's own error state, for good
    EXPECT_TRUE(context->isBroken());
    EXPECT_EQ(context->makeImage(), nullptr);
    EXPECT_EQ(context->cairoContextForDrawing(), nullptr);
    context->fillRect({ 0, 0, 5, 5 }); // draws nothing, and does not crash
    auto layer = QuartzCore::Layer::create();
    layer->setFrame({ 0, 0, 5, 5 });
    layer->setOpacity(0.5); // drawn through a group, which a broken context cannot open
    renderLayer(*layer, *context);
    EXPECT_EQ(context->makeImage(), nullptr);
}

TEST(DrawingEdges, TheLargestImageIsStatedAndLargerOnesAreRefused)
{
    struct Case {
        const char* name;
        CoreGraphics::Size size;
        double scale;
        bool accepted;
    };
    const Case cases[] = {
        { "8000 x 8000 points at scale 2", { 8000, 8000 }, 2, false },
        { "one pixel past the most", { 8192, 8193 }, 1, false },
        { "wider than a side may be", { double(ImageContext::maximumSide) + 1, 1 }, 1, false },
        { "a screen at scale 3", { 430, 932 }, 3, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageContext::create(c.size, c.scale) != nullptr, c.accepted);
    }
    EXPECT_EQ(ImageContext::maximumPixels, std::size_t(8192) * 8192);
}

// Frames and constants that are not finite are reported and never written; a huge finite frame
// gives its subviews finite frames or none.
TEST(DrawingEdges, NonFiniteFramesAndConstantsAreReportedAndNeverWritten)
{
    Testing::DiagnosticsCapture<QuartzCore::LayerReport> layerReports;
    Testing::DiagnosticsCapture<LayoutConstraintReport> constraintReports;

    auto view = View::create({ 0, 0, 100, 100 });
    view->setFrame({ drawingNaN, 0, 10, 10 });
    view->setCenter({ drawingInfinity, 0 });
    EXPECT_EQ(view->frame(), (Rect { 0, 0, 100, 100 }));
    EXPECT_EQ(layerReports.count(), 2u) << "each refused input once";

    auto parent = View::create({ 0, 0, 1e308, 1e308 });
    auto child = View::create({ 0, 0, 10, 10 });
    child->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->addSubview(child);
    auto constant = child->widthAnchor()->constraintEqualToConstant(drawingNaN);
    EXPECT_EQ(constant->constant(), 0) << "not taken";
    ASSERT_EQ(constraintReports.count(), 1u);
    EXPECT_EQ(constraintReports.reports()[0].kind, LayoutConstraintReport::Kind::invalidConstant);
    constant->setConstant(drawingInfinity);
    EXPECT_EQ(constant->constant(), 0);
    EXPECT_EQ(constraintReports.count(), 2u);
    LayoutConstraint::activate(
        { constant, child->leadingAnchor()->constraintEqualTo(*parent->centerXAnchor()),
            child->trailingAnchor()->constraintEqualTo(*parent->trailingAnchor(), 1e308),
            child->topAnchor()->constraintEqualTo(*parent->topAnchor()),
            child->heightAnchor()->constraintEqualToMultiplier(*parent->heightAnchor(), 2, 0) });
    parent->layoutIfNeeded();
    for (const auto& each : { parent, child }) {
        Rect frame = each->frame();
        EXPECT_TRUE(std::isfinite(frame.origin.x) && std::isfinite(frame.origin.y)
            && std::isfinite(frame.size.width) && std::isfinite(frame.size.height));
        EXPECT_TRUE(std::isfinite(each->center().x) && std::isfinite(each->center().y));
    }
}
