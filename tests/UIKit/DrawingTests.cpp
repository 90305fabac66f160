/*
 * Draws through image contexts and then reads single pixels of the result, so each check ties a
 * place in points to a place in the bitmap. The first tests drive a context directly with paths,
 * clips, strokes and oriented images. The later ones build a small tree of views and hand its root
 * layer to renderLayer, which draws either the presentation or the model values. At scale 2 a
 * pixel coordinate is twice the point coordinate, which is how the numbers in the tree tests are
 * to be read. The main screen's scale is shared by the tests here, so those that change it set it
 * to 3 afterwards.
 */
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/QuartzCore/ShapeLayer.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/Testing/ImagePixels.h"
#include "Platform/Testing/RenderFolder.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "Platform/UIKit/Application/Screen.h"
#include "Platform/UIKit/Drawing/GraphicsContext.h"
#include "Platform/UIKit/Drawing/ImageContext.h"
#include "Platform/UIKit/Drawing/ImagePNG.h"
#include "Platform/UIKit/Drawing/LayerRendering.h"
#include "Platform/UIKit/Text/Label.h"
#include "Platform/UIKit/Views/ImageView.h"
#include "Platform/UIKit/Views/View.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>

using CoreGraphics::Rect;
using UIKit::Image;
using UIKit::ImageContext;

namespace {

using Testing::Pixel;
using Testing::pixelAt;

// A bitmap of the given pixels, row by row.
std::shared_ptr<Image> imageOf(
    std::size_t width, std::size_t height, const std::vector<Pixel>& pixels, double scale = 1)
{
    // The caller must pass width x height pixels, since nothing here compares the list with the
    // size. Each channel is narrowed to a byte and so has to lie in 0 to 255.
    auto bitmap = std::make_shared<UIKit::Bitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->colorSpace = "sRGB";
    for (const auto& p : pixels)
        for (int c : p)
            bitmap->pixels.push_back(static_cast<std::uint8_t>(c));
    // The scale only changes the size in points: 2 x 2 pixels at scale 2 make an image of 1 x 1
    // point.
    return Image::create(std::move(bitmap), scale);
}

// Channels run red, green, blue, alpha, the order in which imageOf writes them and pixelAt gives
// them back.
const Pixel red { 255, 0, 0, 255 };
const Pixel green { 0, 255, 0, 255 };
const Pixel blue { 0, 0, 255, 255 };
// An untouched pixel of a context that is not opaque, so comparing with it also proves that
// nothing was painted there.
const Pixel clear { 0, 0, 0, 0 };

std::shared_ptr<UIKit::Color> color(double r, double g, double b, double a = 1)
{
    return UIKit::Color::create(r, g, b, a);
}

TEST(ImageContextPaths, ArcsFollowTheClockwiseFlagOnAYDownScreen)
{
    // A quarter from angle 0 to pi/2 clockwise is the lower right quarter; anticlockwise the other three.
    struct Case {
        // Pixel (14, 14) lies 4 right of and 4 below the centre, (6, 6) the same distance the
        // other way. Both are well within the radius of 8, so only the direction of the arc
        // decides which one is filled.
        bool clockwise;
        Pixel lowerRight;
        Pixel upperLeft;
    } cases[] = { { true, red, clear }, { false, clear, red } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clockwise);
        auto context = ImageContext::create({ 20, 20 });
        context->setFillColor(CoreGraphics::Color { 1, 0, 0, 1 });
        // Starting at the centre turns the arc into a slice: a line joins the centre to the arc's
        // start at (18, 10), and closing the path leads back from its end at (10, 18).
        context->moveTo({ 10, 10 });
        context->addArc({ 10, 10 }, 8, 0, std::numbers::pi / 2, c.clockwise);
        context->closePath();
        context->fillPath();
        auto image = context->makeImage();
        EXPECT_EQ(pixelAt(*image, 14, 14), c.lowerRight);
        EXPECT_EQ(pixelAt(*image, 6, 6), c.upperLeft);
    }
}

TEST(ImageContextPaths, PointsAreTakenThroughTheTransformWhenAddedAndClipsAreSavedState)
{
    // 10 x 10 points at scale 2 are 20 x 20 pixels.
    auto context = ImageContext::create({ 10, 10 }, 2);
    context->saveGState();
    // The unit square added under this scale is stored as 5 x 5 points. Restoring the state below
    // takes back the scale but leaves the path as it is.
    context->scaleCTM(5, 5);
    context->moveTo({ 0, 0 });
    context->addLineTo({ 1, 0 });
    context->addLineTo({ 1, 1 });
    context->addLineTo({ 0, 1 });
    context->closePath();
    context->restoreGState();
    // The square stays 5 x 5 although the scale is gone.
    context->saveGState();
    // The clip has to come after the save, because it is the matching restore that removes it
    // again.
    context->clip();
    context->setFillColor(CoreGraphics::Color { 0, 0, 1, 1 });
    // The fill covers the whole context, so the blue that remains shows the clip: 5 points, or
    // pixels 0 to 9. Pixel (9, 9) is the last one inside and (11, 2) is beyond it.
    context->fillRect({ { 0, 0 }, { 10, 10 } });
    context->restoreGState();
    context->setFillColor(CoreGraphics::Color { 1, 0, 0, 1 });
    // This square covers pixels 16 to 19, outside the former clip, and would stay clear if the
    // clip were still in force.
    context->fillRect({ { 8, 8 }, { 2, 2 } });
    auto image = context->makeImage();
    EXPECT_EQ(pixelAt(*image, 9, 9), blue);
    EXPECT_EQ(pixelAt(*image, 11, 2), clear);
    EXPECT_EQ(pixelAt(*image, 18, 18), red); // the clip ended with its state
}

TEST(ImageContextPaths, TangentArcsRoundACorner)
{
    auto context = ImageContext::create({ 20, 20 });
    context->moveTo({ 0, 10 });
    // Both tangents meet at (0, 0) in a right angle, so the arc touches them one radius from the
    // corner, at (0, 10) and (10, 0), and its centre is (10, 10).
    context->addArcToPoint({ 0, 0 }, { 10, 0 }, 10);
    context->addLineTo({ 10, 10 });
    context->closePath();
    const auto& elements = context->currentPath().elements();
    // Stops the test before the subtraction below, which is unsigned and would wrap round for a
    // shorter path.
    ASSERT_GE(elements.size(), 3u);
    // The last two elements are the line to (10, 10) and the close, so the third from the end is
    // the final piece of the arc and its last point is where the arc ends.
    auto end = elements[elements.size() - 3].points.back();
    EXPECT_NEAR(end.x, 10, 1e-9);
    EXPECT_NEAR(end.y, 0, 1e-9);
    context->fillPath();
    auto image = context->makeImage();
    // The middle of this pixel, (1.5, 1.5), is about 12 from the arc's centre and so beyond the
    // radius of 10.
    EXPECT_EQ(pixelAt(*image, 1, 1)[3], 0); // outside the rounded corner
    EXPECT_EQ(pixelAt(*image, 8, 8)[3], 255);
}

TEST(ImageContextImages, DrawnUprightByOrientation)
{
    // Pixels red, green (left to right).
    auto source = imageOf(2, 1, { red, green });
    // A quarter turn swaps width and height. With right, the stored left end comes to the top, so
    // red is first; with left it goes to the bottom, so green is first.
    struct Case {
        Image::Orientation orientation;
        double width, height;
        Pixel first, last; // top-left, bottom-right
    } cases[] = {
        { Image::Orientation::up, 2, 1, red, green },
        { Image::Orientation::down, 2, 1, green, red },
        { Image::Orientation::upMirrored, 2, 1, green, red },
        { Image::Orientation::right, 1, 2, red, green },
        { Image::Orientation::left, 1, 2, green, red },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        // The pixels are shared with the source and only the orientation differs, so any change in
        // the drawing comes from the orientation.
        auto image = Image::create(source->cgImage(), 1, c.orientation);
        EXPECT_EQ(image->size(), (CoreGraphics::Size { c.width, c.height }));
        auto context = ImageContext::create(image->size());
        context->drawImage(*image, { {}, image->size() });
        auto drawn = context->makeImage();
        EXPECT_EQ(pixelAt(*drawn, 0, 0), c.first);
        // The bottom-right pixel is (1, 0) for the wide images and (0, 1) for the turned ones.
        EXPECT_EQ(pixelAt(*drawn, std::size_t(c.width) - 1, std::size_t(c.height) - 1), c.last);
    }
}

TEST(ImageContextStrokes, CapsDashesAndTrimmedPaths)
{
    // A horizontal line across a 40 x 10 context at y 5, 2 points wide.
    auto stroke = [](auto configure) {
        // Width 2 about y 5 covers y 4 to 6, so the row that alphaAt reads is covered fully and
        // gives 255 or 0 away from the ends, not a blended value.
        auto context = ImageContext::create({ 40, 10 });
        context->setStrokeColor(CoreGraphics::Color { 1, 0, 0, 1 });
        context->setLineWidth(2);
        configure(*context);
        // The default line from x 10 to 30 is added only if configure left no path of its own. A
        // case that wants an empty stroke must therefore leave some element behind.
        if (context->currentPath().elements().empty()) {
            context->moveTo({ 10, 5 });
            context->addLineTo({ 30, 5 });
        }
        context->strokePath();
        return context->makeImage();
    };
    auto alphaAt = [](const Image& image, std::size_t x) { return pixelAt(image, x, 5)[3]; };

    // The butt cap ends exactly at x 10, so pixel 9 stays clear.
    auto butt = stroke([](ImageContext&) {});
    EXPECT_EQ(alphaAt(*butt, 9), 0);
    EXPECT_EQ(alphaAt(*butt, 20), 255);
    auto square = stroke([](ImageContext& c) { c.setLineCap(CoreGraphics::Context::LineCap::square); });
    EXPECT_EQ(alphaAt(*square, 9), 255); // a square cap reaches half the width past the end
    // The cap reaches from x 30 to 31, which fills pixel 30 and leaves pixel 31 clear.
    EXPECT_EQ(alphaAt(*square, 31), 0);

    // On 4, off 4 from x 10: painted 10-14, 18-22, 26-30.
    auto dashed = stroke([](ImageContext& c) { c.setLineDash(0, { 4, 4 }); });
    EXPECT_EQ(alphaAt(*dashed, 12), 255);
    EXPECT_EQ(alphaAt(*dashed, 16), 0);
    EXPECT_EQ(alphaAt(*dashed, 20), 255);
    // A phase of 4 starts the line at the end of the first dash, so the gap comes first: clear
    // 10-14, painted 14-18. The two pixels swap their values against the case above.
    auto phased = stroke([](ImageContext& c) { c.setLineDash(4, { 4, 4 }); });
    EXPECT_EQ(alphaAt(*phased, 12), 0);
    EXPECT_EQ(alphaAt(*phased, 16), 255);
    // Patterns the platform strokes solid; the context still draws after them.
    for (std::vector<CoreGraphics::Float> pattern :
        { std::vector<CoreGraphics::Float> { 0, 0 }, { -1, 4 } }) {
        // With 4 on and 4 off, x 16 would lie in a gap, so paint there shows that the pattern was
        // not used for dashing.
        auto solid = stroke([&](ImageContext& c) { c.setLineDash(0, pattern); });
        EXPECT_EQ(alphaAt(*solid, 16), 255);
    }

    // The middle half of the line's length.
    auto trimmed = stroke([](ImageContext& c) {
        c.moveTo({ 10, 5 });
        c.addLineTo({ 30, 5 });
        // The line is 20 long, so the fractions keep 5 to 15 of it, which is x 15 to 25.
        c.trimPath(0.25, 0.75);
    });
    EXPECT_EQ(alphaAt(*trimmed, 13), 0);
    EXPECT_EQ(alphaAt(*trimmed, 20), 255);
    EXPECT_EQ(alphaAt(*trimmed, 26), 0);
    auto empty = stroke([](ImageContext& c) {
        c.moveTo({ 10, 5 });
        c.addLineTo({ 30, 5 });
        // A start after the end leaves nothing of the line. If the two were swapped instead, x 18
        // to 22 would be painted, and pixel 20 checked below lies in that range.
        c.trimPath(0.6, 0.4);
        c.moveTo({ 0, 0 }); // keeps the default line out; a lone move strokes nothing
    });
    EXPECT_EQ(alphaAt(*empty, 20), 0);
}

TEST(LayerContents, GravityPlacesTheImageInTheBounds)
{
    // 8 x 4 pixels at 2 per point: 4 x 2 points, in 10 x 10 bounds at (0, 0).
    auto layer = QuartzCore::Layer::create();
    auto bitmap = std::make_shared<UIKit::Bitmap>(
        UIKit::Bitmap { 8, 4, "sRGB", std::vector<std::uint8_t>(std::size_t { 8 } * 4 * 4) });
    // Gravities that do not resize take the size in points from this scale: 8 x 4 pixels divided
    // by 2.
    layer->setContentsScale(2);
    using Gravity = QuartzCore::Layer::ContentsGravity;
    EXPECT_EQ(layer->contentsPlacement({ {}, { 10, 10 } }), Rect::zero()); // no contents
    layer->setContents(bitmap);
    // The aspect cases scale 4 x 2 by one factor. Fitting takes the smaller of 10/4 and 10/2,
    // giving 10 x 5 with 2.5 left above; filling takes the larger, giving 20 x 10 with 5 cut off
    // at each side. The others keep 4 x 2 and share out the spare 6 and 8 points, so the centre
    // starts at (3, 4).
    struct Case {
        Gravity gravity;
        Rect placed;
    } cases[] = {
        { Gravity::resize, { { 0, 0 }, { 10, 10 } } },
        { Gravity::resizeAspect, { { 0, 2.5 }, { 10, 5 } } },
        { Gravity::resizeAspectFill, { { -5, 0 }, { 20, 10 } } },
        { Gravity::center, { { 3, 4 }, { 4, 2 } } },
        { Gravity::topLeft, { { 0, 0 }, { 4, 2 } } },
        { Gravity::top, { { 3, 0 }, { 4, 2 } } },
        { Gravity::bottomRight, { { 6, 8 }, { 4, 2 } } },
        { Gravity::left, { { 0, 4 }, { 4, 2 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.gravity));
        layer->setContentsGravity(c.gravity);
        EXPECT_EQ(layer->contentsPlacement({ {}, { 10, 10 } }), c.placed);
    }
}

TEST(ImageContextStack, BeginCurrentEnd)
{
    // A context begun with scale 0 takes the screen's scale, which is why it is set to a known
    // value first.
    UIKit::Screen::main()->setScale(2);
    // With no context begun there is no image to get, and the answer is null.
    EXPECT_EQ(UIKit::graphicsGetImageFromCurrentImageContext(), nullptr);
    UIKit::graphicsBeginImageContextWithOptions({ 3, 2 }, false, 0);
    auto* outer = UIKit::graphicsCurrentImageContext();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(UIKit::graphicsGetCurrentContext(), outer);
    EXPECT_EQ(outer->scale(), 2);
    // A refused begin leaves the stack as it was, so it needs no end of its own; the ends below
    // match only the two contexts that were begun.
    UIKit::graphicsBeginImageContextWithOptions({ 0, 5 }, false, 1); // refused: nothing begun
    EXPECT_EQ(UIKit::graphicsCurrentImageContext(), outer);
    // An opaque context starts out white with full alpha, as the pixel read before anything is
    // drawn shows.
    UIKit::graphicsBeginImageContextWithOptions({ 1, 1 }, true, 1);
    EXPECT_EQ(
        pixelAt(*UIKit::graphicsGetImageFromCurrentImageContext(), 0, 0), (Pixel { 255, 255, 255, 255 }));
    UIKit::graphicsEndImageContext();
    EXPECT_EQ(UIKit::graphicsGetCurrentContext(), outer);
    auto image = UIKit::graphicsGetImageFromCurrentImageContext();
    // 3 points at the screen's scale of 2.
    EXPECT_EQ(image->cgImage()->width, 6u);
    EXPECT_EQ(image->scale(), 2);
    UIKit::graphicsEndImageContext();
    UIKit::graphicsEndImageContext(); // none left: nothing happens
    EXPECT_EQ(UIKit::graphicsGetCurrentContext(), nullptr);
    UIKit::Screen::main()->setScale(3);
}

// A tree drawn at scale 2 and written where a person can look at it.
struct RenderedTree : testing::Test {
    // Drawn at scale 2 this gives 240 x 120 pixels. The square views are 40 pixels wide and start
    // at x 20, 80 and 140, all at y 20; the label covers x 20 to 220 and y 70 to 110.
    std::shared_ptr<UIKit::View> root = UIKit::View::create({ { 0, 0 }, { 120, 60 } });
    std::shared_ptr<UIKit::View> filled = UIKit::View::create({ { 10, 10 }, { 20, 20 } });
    std::shared_ptr<UIKit::View> hidden = UIKit::View::create({ { 40, 10 }, { 20, 20 } });
    std::shared_ptr<UIKit::View> faded = UIKit::View::create({ { 70, 10 }, { 20, 20 } });
    std::shared_ptr<UIKit::Label> label = UIKit::Label::create({ { 10, 35 }, { 100, 20 } });

    RenderedTree()
    {
        root->setBackgroundColor(color(1, 1, 1));
        filled->setBackgroundColor(color(1, 0, 0));
        hidden->setBackgroundColor(color(0, 1, 0));
        hidden->setHidden(true);
        faded->setBackgroundColor(color(0, 0, 1));
        faded->setAlpha(0.5);
        // A radius of half the side makes the 20-point square a circle about (80, 20).
        faded->layer()->setCornerRadius(10);
        faded->layer()->setBorderWidth(2);
        label->setText(std::string("Hello"));
        for (const auto& view : { filled, hidden, faded })
            root->addSubview(view);
        root->addSubview(label);
    }

    std::shared_ptr<Image> render(const char* file)
    {
        // The context is as large as the root and the layer is drawn with its presentation values,
        // so a running animation shows at the clock's current moment. The image returned comes
        // from the same context as the written file.
        auto context = ImageContext::create(root->bounds().size, 2);
        UIKit::renderLayer(*root->layer(), *context);
        Testing::RenderFolder folder;
        EXPECT_TRUE(context->writePNG(folder.path() / file));
        return context->makeImage();
    }
};

TEST_F(RenderedTree, DrawsSubviewsBackgroundsBordersAlphaAndText)
{
    auto image = render("tree.png");
    EXPECT_EQ(pixelAt(*image, 40, 40), red);
    EXPECT_EQ(pixelAt(*image, 100, 40), (Pixel { 255, 255, 255, 255 })); // the hidden view is not drawn
    // Half blue over white, inside the border and the rounded corners.
    auto middle = pixelAt(*image, 160, 40);
    // At alpha 0.5 the white below gives 255 x 0.5, or about 128, to red, while blue is full in
    // both colours and stays 255.
    EXPECT_NEAR(middle[0], 128, 2);
    EXPECT_EQ(middle[2], 255);
    // Point (70.5, 10.5) is about 13 from the circle's centre, so the white root shows through.
    EXPECT_EQ(pixelAt(*image, 141, 21), (Pixel { 255, 255, 255, 255 })); // the cut-off corner
    // Pixel row 21 lies between half a point and one point below the view's top edge, within the
    // border of 2 points.
    auto border = pixelAt(*image, 160, 21);
    EXPECT_NEAR(border[0], 128, 2); // black at half alpha over white
    EXPECT_NEAR(border[2], 128, 2);
    // The label's text: dark pixels in its frame, none beside it.
    int dark = 0, darkOutside = 0;
    for (std::size_t y = 70; y < 110; ++y)
        for (std::size_t x = 0; x < 240; ++x) {
            // The limit of 100 leaves out the paler pixels at the edges of letters.
            bool isDark = pixelAt(*image, x, y)[0] < 100;
            (x >= 20 && x < 220 ? dark : darkOutside) += isDark;
        }
    EXPECT_GT(dark, 50);
    EXPECT_EQ(darkOutside, 0);
}

TEST_F(RenderedTree, MasksClipsAndPresentationValues)
{
    // The fake clock has to be in place before the animation starts, as the test moves time by
    // hand.
    Testing::FakeClock clock;
    auto mask = QuartzCore::Layer::create();
    // The mask covers the left half of the 20-point view, pixels 20 to 39. Its own black never
    // shows: pixel 25 stays red, because a mask gives only its alpha.
    mask->setFrame({ { 0, 0 }, { 10, 20 } });
    mask->setBackgroundColor(CoreGraphics::Color { 0, 0, 0, 1 });
    filled->layer()->setMask(mask);
    UIKit::View::animate(1, [&] { faded->setAlpha(1); });
    // Halfway through, alpha is 0.75, which leaves a quarter of the white: 255 x 0.25 is about 64.
    clock.advanceSeconds(0.5);
    auto image = render("masked.png");
    EXPECT_EQ(pixelAt(*image, 25, 40), red);
    EXPECT_EQ(pixelAt(*image, 45, 40), (Pixel { 255, 255, 255, 255 })); // masked out
    // Halfway from 0.5 to 1.
    EXPECT_NEAR(pixelAt(*image, 160, 40)[0], 64, 3);
}

TEST_F(RenderedTree, AStillDrawsTheModelValuesAtAnyMoment)
{
    Testing::FakeClock clock;
    UIKit::View::animate(1, [&] {
        faded->setAlpha(1);
        // The view moves from pixel rows 20-59 to 60-99. Row 64 is above the label, which starts
        // at row 70, so no text can disturb the check.
        filled->setFrame({ { 10, 30 }, { 20, 20 } });
    });
    std::optional<Foundation::Data> first;
    for (double seconds : { 0.0, 0.25, 0.5 }) {
        SCOPED_TRACE(seconds);
        // The steps add up, so the pictures are taken at 0, 0.25 and 0.75 seconds, all before the
        // animation of one second has ended.
        clock.advanceSeconds(seconds);
        auto context = ImageContext::create(root->bounds().size, 2);
        UIKit::renderLayer(*root->layer(), *context, UIKit::RenderedValues::model);
        auto image = context->makeImage();
        EXPECT_EQ(pixelAt(*image, 160, 40), (Pixel { 0, 0, 255, 255 })) << "the faded view at its new alpha";
        EXPECT_EQ(pixelAt(*image, 30, 64), red) << "the moved view where it goes";
        EXPECT_EQ(pixelAt(*image, 40, 30), (Pixel { 255, 255, 255, 255 })) << "and not where it was";
        auto bytes = UIKit::pngData(*image);
        ASSERT_TRUE(bytes);
        if (!first)
            first = bytes;
        // Comparing the encoded files covers every pixel, not only the ones sampled above.
        EXPECT_TRUE(*bytes == *first) << "the same picture";
    }
    // The presentation is what moves.
    auto context = ImageContext::create(root->bounds().size, 2);
    // Without the last argument the presentation values are drawn. At 0.75 seconds the alpha is
    // still below 1, so some white comes through.
    UIKit::renderLayer(*root->layer(), *context);
    EXPECT_NE(pixelAt(*context->makeImage(), 160, 40), (Pixel { 0, 0, 255, 255 }));
}

TEST_F(RenderedTree, ImageViewsShapeLayersAndContents)
{
    // Red left, blue right, at 2 pixels a point: 1 x 1 point.
    auto image = imageOf(2, 2, { red, blue, red, blue }, 2);
    // A view created from an image takes the image's size in points as its frame and its intrinsic
    // size.
    auto fitted = UIKit::ImageView::create(image);
    EXPECT_EQ(fitted->frame(), (Rect { { 0, 0 }, { 1, 1 } }));
    EXPECT_EQ(fitted->intrinsicContentSize(), (CoreGraphics::Size { 1, 1 }));
    fitted->setFrame({ { 40, 10 }, { 20, 10 } });
    fitted->setContentMode(UIKit::ViewContentMode::scaleAspectFit); // a 10 x 10 square at x 45
    // A template gives only its alpha, and the tint gives the colour, so the red and blue of the
    // image disappear.
    auto tinted = UIKit::ImageView::create(image->withRenderingMode(Image::RenderingMode::alwaysTemplate));
    tinted->setFrame({ { 70, 10 }, { 20, 20 } });
    tinted->setTintColor(color(0, 1, 0));
    auto turned = UIKit::ImageView::create(Image::create(image->cgImage(), 2, Image::Orientation::down));
    turned->setFrame({ { 100, 10 }, { 10, 10 } });
    for (const auto& view : { fitted, tinted, turned })
        root->addSubview(view);
    // The fitted and tinted views stand in the places of these two, and the shape crosses the
    // label's frame, so the old views are taken out to leave only the new ones at the pixels read.
    hidden->removeFromSuperview();
    faded->removeFromSuperview();
    auto shape = QuartzCore::ShapeLayer::create();
    // The path is in the layer's own coordinates, so its y 5 is y 45 in the root. With a width of
    // 4 the stroke covers pixel rows 86 to 93.
    shape->setFrame({ { 10, 40 }, { 100, 10 } });
    CoreGraphics::Path line;
    line.move({ 0, 5 });
    line.addLine({ 100, 5 });
    shape->setPath(line);
    shape->setStrokeColor(CoreGraphics::Color { 0, 0, 0, 1 });
    shape->setLineWidth(4);
    // Half of the 100 points is stroked, x 10 to 60 in the root or pixels 20 to 119, so pixel 60
    // is black and 160 is not.
    shape->setStrokeEnd(0.5);
    root->layer()->addSublayer(shape);
    label->removeFromSuperview();

    auto drawn = render("images.png");
    EXPECT_EQ(pixelAt(*drawn, 85, 30), (Pixel { 255, 255, 255, 255 })); // beside the fitted square
    EXPECT_EQ(pixelAt(*drawn, 91, 30), red);
    EXPECT_EQ(pixelAt(*drawn, 108, 30), blue);
    EXPECT_EQ(pixelAt(*drawn, 150, 40), green); // the template shows the tint only
    // A new tint needs no new image, but it does need a new rendering; the picture in drawn keeps
    // the old colour.
    tinted->setTintColor(color(1, 0, 1));
    EXPECT_EQ(pixelAt(*render("images.png"), 150, 40), (Pixel { 255, 0, 255, 255 }));
    EXPECT_EQ(pixelAt(*drawn, 201, 30), blue); // turned half round: blue on the left
    EXPECT_EQ(pixelAt(*drawn, 218, 30), red);
    EXPECT_EQ(pixelAt(*drawn, 60, 90), (Pixel { 0, 0, 0, 255 })); // the first half of the stroke
    EXPECT_EQ(pixelAt(*drawn, 160, 90), (Pixel { 255, 255, 255, 255 }));
    // Taking the image away also empties the layer, and the view then has no intrinsic size in
    // either direction.
    fitted->setImage(nullptr);
    EXPECT_EQ(fitted->layer()->contents(), nullptr);
    EXPECT_EQ(fitted->intrinsicContentSize(),
        (CoreGraphics::Size { UIKit::View::noIntrinsicMetric, UIKit::View::noIntrinsicMetric }));
}

struct NamedImages : testing::Test {
    Testing::TemporaryDirectory temporary { "orvane-named-images" };
    // Refers to the path held by temporary, which therefore has to be declared before it.
    const std::filesystem::path& folder = temporary.path();
    std::shared_ptr<Foundation::Bundle> bundle;

    NamedImages()
    {
        for (auto [name, scale] :
            { std::pair { "icon.png", 1.0 }, { "icon@2x.png", 2.0 }, { "icon@3x.png", 3.0 } }) {
            // The contexts have the same size in points, so the files hold 2 x 2, 4 x 4 and 6 x 6
            // pixels and each image read at its right scale is 2 x 2 points.
            auto context = ImageContext::create({ 2, 2 }, scale);
            context->writePNG(folder / name);
        }
        bundle = Foundation::Bundle::create("test.images", folder);
    }
    // The tests set the shared screen's scale, so it is put back for whatever runs next.
    ~NamedImages() override { UIKit::Screen::main()->setScale(3); }
};

TEST_F(NamedImages, ScreenScaleChoosesTheFileAndNamesCannotLeaveTheFolder)
{
    struct Case {
        double screen;
        std::string name;
        double scale;
    } cases[] = { { 1, "icon", 1 }, { 2, "icon", 2 }, { 3, "icon", 3 }, { 2, "icon@3x.png", 3 },
        { 3, "icon.png", 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " at " + std::to_string(c.screen));
        UIKit::Screen::main()->setScale(c.screen);
        auto image = UIKit::imageNamed(c.name, *bundle);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->scale(), c.scale);
        EXPECT_EQ(image->size(), (CoreGraphics::Size { 2, 2 }));
    }
    std::filesystem::create_directories(folder / "sub");
    // The inner file really exists, so the null below means that a name with a folder in it is
    // refused, not that the file is absent.
    std::filesystem::copy_file(folder / "icon.png", folder / "sub" / "inner.png");
    for (const char* name :
        { "sub/inner", "sub/inner.png", "../orvane-named-images/icon", "..", "", "missing" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(UIKit::imageNamed(name, *bundle), nullptr);
    }
}

} // namespace
