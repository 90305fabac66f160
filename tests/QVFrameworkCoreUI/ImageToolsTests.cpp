/*
 * Checks tools that resize, crop, round, tint and snapshot images, along with the pixel-thin line
 * and the chevron views. The tests draw small images in known colours, run a tool and read single
 * pixels or sizes of the result; sample points are chosen away from half-covered edges, or with
 * loose limits where edges are blended. Many results depend on the main screen's scale, so a scope
 * object sets it for a test and puts it back. Points are in the image's units, pixels are points
 * times the scale.
 */
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Testing/ImagePixels.h"
#include "Platform/Testing/MainActorReports.h"
#include "Platform/Testing/RenderFolder.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "Platform/UIKit/Application/Screen.h"
#include "Platform/UIKit/Drawing/ImageContext.h"
#include "Platform/UIKit/Drawing/LayerRendering.h"
#include "Platform/UIKit/Layout/LayoutEngine.h"
#include "Platform/UIKit/Text/Label.h"
#include "Platform/UIKit/Views/ImageView.h"
#include "QVFrameworkCoreUI/Images/ImageTools.h"
#include "QVFrameworkCoreUI/Views/PixelLineView.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>

using namespace QVFrameworkCoreUI;
using CoreGraphics::Rect;
using CoreGraphics::Size;
using UIKit::Image;
using UIKit::ImageContext;

namespace {

using Testing::Pixel;
using Testing::pixelAt;

const Pixel red { 255, 0, 0, 255 };
const Pixel clear { 0, 0, 0, 0 };

// A solid image of `size` points at `scale`.
std::shared_ptr<Image> solid(Size size, double scale = 1, CoreGraphics::Color color = { 1, 0, 0, 1 })
{
    auto context = ImageContext::create(size, scale);
    context->setFillColor(color);
    context->fillRect({ {}, size });
    return context->makeImage();
}

// How many pixels of the image are opaque.
int opaqueCount(const Image& image)
{
    // Pixels are stored as four bytes with alpha last, so the loop starts at byte 3 and steps by
    // 4. A partly covered edge pixel has an alpha below 255 and is not counted.
    int count = 0;
    const auto& pixels = image.cgImage()->pixels;
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        count += pixels[i] == 255;
    return count;
}

// Sets the main screen's scale for the length of a scope. It must be a named variable, since an
// unnamed temporary would reset the scale at once. The destructor writes 3 and not the earlier
// value, so nested objects would not restore the outer scale.
struct ScreenScale {
    explicit ScreenScale(double scale) { UIKit::Screen::main()->setScale(scale); }
    ~ScreenScale() { UIKit::Screen::main()->setScale(3); }
};

TEST(ImageResizer, ScaleByFactors)
{
    auto image = solid({ 4, 2 }, 2);
    ImageResizer resizer;
    // Factors of 1 return the very same image, with no new drawing.
    EXPECT_EQ(resizer.scale(image, { 1, 1 }), image);
    // Factors of 0 do not fail: the result is a single pixel that keeps the scale of 2.
    auto pixel = resizer.scale(image, { 0, 0 });
    ASSERT_NE(pixel, nullptr);
    EXPECT_EQ(pixel->cgImage()->width, 1u);
    EXPECT_EQ(pixel->cgImage()->height, 1u);
    EXPECT_EQ(pixel->scale(), 2);
    auto doubled = resizer.scale(image, { 2, 0.5 });
    EXPECT_EQ(doubled->size(), (Size { 8, 1 }));
}

// Fill stretches to the target, aspect fit uses the smaller factor and aspect fill the larger.
// Here the factors are 3 / 4 = 0.75 and 3 / 2 = 1.5, so fit draws 3 x 1.5 and fill draws 6 x 3 and
// loses the sides. Without adjusting, the fitted picture covers a quarter of rows 0 and 2, which
// is the alpha of 64. The adjusted canvas is 2 rows high and the picture covers three quarters of
// each.
TEST(ImageResizer, ResizeAFourByTwoImageIntoThreeByThree)
{
    auto image = solid({ 4, 2 });
    struct Case {
        ImageResizeType type;
        bool adjust;
        Size size;
        int opaque; // pixels fully covered
        Pixel corner; // top-left
    } cases[] = {
        { ImageResizeType::fill, false, { 3, 3 }, 9, red },
        { ImageResizeType::fill, true, { 3, 3 }, 9, red },
        // 3 x 1.5 centred at y 0.75: only the middle row is fully covered.
        { ImageResizeType::aspectFit, false, { 3, 3 }, 3, { 255, 0, 0, 64 } },
        // Shrunk to round(1.5) = 2 rows, with the 1.5 rows still centred: no row fully covered.
        { ImageResizeType::aspectFit, true, { 3, 2 }, 0, { 255, 0, 0, 192 } },
        { ImageResizeType::aspectFill, false, { 3, 3 }, 9, red },
    };
    for (const auto& c : cases) {
        // Adds 1 for the adjusted rows, so that two cases with the same type have different trace
        // numbers.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.adjust);
        auto result = ImageResizer().resize(image, { 3, 3 }, c.type, c.adjust);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->size(), c.size);
        EXPECT_EQ(opaqueCount(*result), c.opaque);
        EXPECT_EQ(pixelAt(*result, 0, 0), c.corner);
    }
    // When the target equals the image's own size the same image comes back.
    EXPECT_EQ(ImageResizer().resize(image, { 4, 2 }, ImageResizeType::aspectFill, false), image);
}

TEST(ImageResizer, AspectFitAndFillOfAWideImage)
{
    auto image = solid({ 100, 50 });
    // The picture is drawn 50 x 25 and centred, from y = 12.5 to 37.5. Rows 12 and 37 are half
    // covered, so the checks use rows 11, 13, 36 and 38.
    auto fit = ImageResizer().resize(image, { 50, 50 }, ImageResizeType::aspectFit, false);
    EXPECT_EQ(fit->size(), (Size { 50, 50 }));
    EXPECT_EQ(pixelAt(*fit, 25, 11)[3], 0);
    EXPECT_EQ(pixelAt(*fit, 25, 13), red);
    EXPECT_EQ(pixelAt(*fit, 25, 36), red);
    EXPECT_EQ(pixelAt(*fit, 25, 38)[3], 0);
    auto adjusted = ImageResizer().resize(image, { 50, 50 }, ImageResizeType::aspectFit, true);
    EXPECT_EQ(adjusted->size(), (Size { 50, 25 }));
    EXPECT_EQ(opaqueCount(*adjusted), 50 * 25);
    // Fill draws 100 x 50 at x -25: a left-half-red image shows red only in its left quarter... of 50.
    auto context = ImageContext::create({ 100, 50 });
    context->setFillColor({ 1, 0, 0, 1 });
    context->fillRect({ { 0, 0 }, { 50, 50 } });
    auto halves = context->makeImage();
    auto filled = ImageResizer().resize(halves, { 50, 50 }, ImageResizeType::aspectFill, false);
    // Drawn at x = -25, the red half spans -25 to 25, so red ends at column 25 of the result.
    // Columns 24 and 26 lie on either side of that edge.
    EXPECT_EQ(pixelAt(*filled, 24, 25), red);
    EXPECT_EQ(pixelAt(*filled, 26, 25)[3], 0);
}

TEST(ImageClipping, RoundedCornersLeaveTheCornersAndBorderTransparent)
{
    ScreenScale screen(2);
    auto image = solid({ 20, 20 }, 2);
    // The radius of 5 points is 10 pixels at scale 2. The two corners are cut away, while the
    // middle of the top edge at (20, 0) is untouched.
    auto clipped = ImageClipper().clipRoundedCorners(*image, 5);
    EXPECT_EQ(pixelAt(*clipped, 0, 0), clear);
    EXPECT_EQ(pixelAt(*clipped, 39, 39), clear);
    EXPECT_EQ(pixelAt(*clipped, 20, 0), red);

    // The border is an empty margin inside the unchanged 20 x 20 size. Two points are 4 pixels, so
    // the picture fills pixels 4 to 35 and 36 is clear again.
    auto square = qvRoundedCornerImage(*image, 0, 2);
    EXPECT_EQ(square->size(), (Size { 20, 20 }));
    EXPECT_EQ(pixelAt(*square, 3, 20), clear); // the 2-point border
    EXPECT_EQ(pixelAt(*square, 4, 4), red); // the inner square's corner is not rounded
    EXPECT_EQ(pixelAt(*square, 35, 35), red);
    EXPECT_EQ(pixelAt(*square, 36, 36), clear);

    auto rounded = qvRoundedCornerImage(*image, 4, 2);
    // The inner square starts at pixel 4 and its radius is 8 pixels, with the corner's centre at
    // (12, 12). Pixel (5, 5) is about 9.2 away from it and so falls outside the curve.
    EXPECT_EQ(pixelAt(*rounded, 5, 5), clear);
    EXPECT_EQ(pixelAt(*rounded, 20, 5), red);
    EXPECT_EQ(pixelAt(*rounded, 20, 20), red);
}

TEST(ImageCropping, CutsPixelsAtTheImageScaleAndKeepsTheOriginal)
{
    // 4 x 4 points at scale 2; the right half blue.
    auto context = ImageContext::create({ 4, 4 }, 2);
    context->setFillColor({ 1, 0, 0, 1 });
    context->fillRect({ { 0, 0 }, { 2, 4 } });
    context->setFillColor({ 0, 0, 1, 1 });
    context->fillRect({ { 2, 0 }, { 2, 4 } });
    auto image = Image::create(context->makeImage()->cgImage(), 2, Image::Orientation::down);
    // The rect is in points and is multiplied by the image's scale: x 1.5 and width 1 become pixel
    // columns 3 and 4, and height 2 becomes 4 rows. Blue starts at column 4, so the cut shows one
    // red and one blue column, which catches an error of a single pixel.
    auto cropped = qvCroppedImageWithRect(*image, Rect { { 1.5, 1 }, { 1, 2 } });
    ASSERT_NE(cropped, nullptr);
    EXPECT_EQ(cropped->cgImage()->width, 2u);
    EXPECT_EQ(cropped->cgImage()->height, 4u);
    EXPECT_EQ(cropped->scale(), 2);
    EXPECT_EQ(cropped->imageOrientation(), Image::Orientation::down);
    EXPECT_EQ(cropped->renderingMode(), Image::RenderingMode::alwaysOriginal);
    EXPECT_EQ(pixelAt(*cropped, 0, 0), red);
    EXPECT_EQ(pixelAt(*cropped, 1, 0), (Pixel { 0, 0, 255, 255 }));
    // A rect without width, or one lying outside the image, gives null and not an empty image, so
    // callers have to check the result.
    EXPECT_EQ(qvCroppedImageWithRect(*image, Rect { { 0, 0 }, { 0, 2 } }), nullptr);
    EXPECT_EQ(qvCroppedImageWithRect(*image, Rect { { 10, 10 }, { 1, 1 } }), nullptr);

    // Rotating changes just the orientation tag: the pixel data is the same object, not a turned
    // copy. An image without pixel data gives null.
    auto rotated = qvRotateImageWithOrientation(*image, Image::Orientation::left);
    EXPECT_EQ(rotated->cgImage(), image->cgImage());
    EXPECT_EQ(rotated->scale(), 2);
    EXPECT_EQ(rotated->imageOrientation(), Image::Orientation::left);
    EXPECT_EQ(rotated->renderingMode(), Image::RenderingMode::alwaysOriginal);
    EXPECT_EQ(qvRotateImageWithOrientation(*Image::create(nullptr), Image::Orientation::up), nullptr);
}

TEST(ImageCropping, SizeAndCorners)
{
    ScreenScale screen(1);
    auto image = solid({ 10, 10 });
    // With neither a size nor a radius to apply there is nothing to do, and the same image is
    // returned. A zero size counts as no size.
    EXPECT_EQ(qvCroppedImageWithRect(image, std::nullopt, 0), image);
    EXPECT_EQ(qvCroppedImageWithRect(image, Size {}, 0), image);
    auto scaled = qvCroppedImageWithRect(image, Size { 4, 6 }, 0);
    EXPECT_EQ(scaled->size(), (Size { 4, 6 }));
    // A radius of 5 on a 10 x 10 image leaves a circle, so the corner pixel is clear and the
    // middle is kept.
    auto rounded = qvCroppedImageWithRect(image, std::nullopt, 5);
    EXPECT_EQ(rounded->size(), (Size { 10, 10 }));
    EXPECT_EQ(pixelAt(*rounded, 0, 0), clear);
    EXPECT_EQ(pixelAt(*rounded, 5, 5), red);
}

TEST(ImageColors, SolidAndColourMaskedImages)
{
    ScreenScale screen(2);
    auto white = UIKit::Color::create(1, 1, 1, 1);
    // A width of 0 or a negative size gives null.
    EXPECT_EQ(qvImageWithColor(*white, { 0, 10 }), nullptr);
    EXPECT_EQ(qvImageWithColor(*white, { -1, -1 }), nullptr);
    auto solidImage = qvImageWithColor(*UIKit::Color::create(0, 1, 0, 1), { 2, 3 });
    // The image is made at the screen's scale, so 2 x 3 points are 4 x 6 pixels and (3, 5) is the
    // last one.
    EXPECT_EQ(solidImage->cgImage()->width, 4u);
    EXPECT_EQ(pixelAt(*solidImage, 3, 5), (Pixel { 0, 255, 0, 255 }));

    // A glyph: the left half opaque black, the right half transparent.
    auto context = ImageContext::create({ 4, 2 }, 1);
    context->setFillColor({ 0, 0, 0, 1 });
    context->fillRect({ { 0, 0 }, { 2, 2 } });
    auto glyph = Image::create(context->makeImage()->cgImage(), 1, Image::Orientation::upMirrored);
    // The glyph serves as a mask: its black is dropped and its alpha decides where blue appears.
    // The result is drawn at the screen's scale of 2 although the glyph has scale 1, so its opaque
    // half covers pixel columns 0 to 3. Orientation is carried over from the glyph.
    auto masked = qvMaskedImageWithColor(*glyph, *UIKit::Color::create(0, 0, 1, 1));
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->scale(), 2);
    EXPECT_EQ(masked->imageOrientation(), Image::Orientation::upMirrored);
    EXPECT_EQ(masked->renderingMode(), Image::RenderingMode::alwaysOriginal);
    EXPECT_EQ(pixelAt(*masked, 1, 1), (Pixel { 0, 0, 255, 255 }));
    EXPECT_EQ(pixelAt(*masked, 6, 1), clear);
    EXPECT_EQ(qvImageMaskedWithColor(*white, "no such image"), nullptr);
}

// The final flag says whether the result may exceed the image's own size. For the 100 x 100 square
// a height of 200 gives 100 without it and 200 with it, and the longer overload limits that to
// 150. Going smaller needs no flag: a height of 50 gives 50.
TEST(ImageAspectRatio, WidthsAndHeights)
{
    auto square = solid({ 100, 100 });
    EXPECT_EQ(qvWidthForHeight(*square, 200, false), 100);
    EXPECT_EQ(qvWidthForHeight(*square, 200, true), 200);
    EXPECT_EQ(qvWidthForHeight(*square, 200, 150, true), 150);
    EXPECT_EQ(qvWidthForHeight(*square, 50, false), 50);
    EXPECT_EQ(qvHeightForWidth(*square, 300, false), 100);
    EXPECT_EQ(qvHeightForWidth(*square, 300, 250, true), 250);
    // Where the ratio would divide by zero it is 0.
    auto empty = Image::create(nullptr);
    EXPECT_EQ(qvWidthForHeight(*empty, 10, true), 0);
    EXPECT_EQ(qvWidthForHeight(*empty, 0, true), 0);
    EXPECT_EQ(qvHeightForWidth(*empty, 10, true), 0);
    EXPECT_EQ(qvHeightForWidth(*square, 0, false), 0);
}

TEST(ImagePaths, FourRadiiRoundedRectangle)
{
    // The radii differ so that the corners can be told apart. The square corner keeps pixel (0,
    // 0). Pixel (37, 37) lies a little inside the opposite corner, where a radius of 5 would still
    // cover it, so its being clear needs one of the two larger radii.
    auto path = roundedRectPath({ { 0, 0 }, { 40, 40 } }, 0, 10, 20, 5);
    auto context = ImageContext::create({ 40, 40 });
    context->setFillColor({ 1, 0, 0, 1 });
    context->addPath(path);
    context->fillPath();
    auto image = context->makeImage();
    EXPECT_EQ(pixelAt(*image, 0, 0), red); // radius 0: square
    EXPECT_EQ(pixelAt(*image, 39, 0)[3], 0);
    EXPECT_EQ(pixelAt(*image, 37, 37)[3], 0);
    EXPECT_EQ(pixelAt(*image, 0, 39)[3], 0);
    EXPECT_EQ(pixelAt(*image, 20, 20), red);
    // With a first radius of 0 the path begins exactly in the corner.
    EXPECT_EQ(path.elements().front().points.front(), (CoreGraphics::Point { 0, 0 }));
}

TEST(ImageSnapshots, ViewsAndLayers)
{
    ScreenScale screen(2);
    Testing::MainActorReports reports;
    auto view = UIKit::View::create({ { 5, 5 }, { 4, 3 } });
    view->setBackgroundColor(UIKit::Color::create(1, 0, 0, 1));
    // The view's origin (5, 5) plays no part: the snapshot is as large as the bounds, 8 x 6
    // pixels, and is filled to its last pixel (7, 5).
    auto snapshot = qvImageWithView(*view);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->cgImage()->width, 8u);
    EXPECT_EQ(pixelAt(*snapshot, 7, 5), red);
    // A larger size centres the view in it. The spare 2 x 2 points leave 1 point, or 2 pixels, on
    // each side, so red covers columns 2 to 9 and rows 2 to 7.
    auto centred = qvImageWithView(*view, { 6, 5 });
    EXPECT_EQ(centred->size(), (Size { 6, 5 }));
    EXPECT_EQ(pixelAt(*centred, 1, 1), clear);
    EXPECT_EQ(pixelAt(*centred, 2, 2), red);
    EXPECT_EQ(pixelAt(*centred, 9, 7), red);
    EXPECT_EQ(pixelAt(*centred, 10, 8), clear);
    // A layer without a size has no image.
    EXPECT_EQ(imageWith(*QuartzCore::Layer::create()), nullptr);
}

// A label whose text could not be drawn (scaled far up, or moved past where a point has a place)
// leaves the snapshot of its superview whole: the view beside it shows, and later snapshots work.
TEST(ImageSnapshots, AViewBesideALabelTooLargeToDrawIsKept)
{
    ScreenScale screen(2);
    Testing::MainActorReports reports;
    struct Case {
        const char* name;
        CoreGraphics::AffineTransform transform;
    };
    const Case cases[] = {
        { "scaled 1e5", CoreGraphics::AffineTransform::makeScale(1e5, 1e5) },
        { "scaled 1e12", CoreGraphics::AffineTransform::makeScale(1e12, 1e12) },
        { "moved 1e300 across", CoreGraphics::AffineTransform::makeTranslation(1e300, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = UIKit::View::create({ 0, 0, 20, 10 });
        auto label = UIKit::Label::create({ 0, 0, 10, 10 });
        label->setText("12");
        label->setTransform(c.transform);
        auto sibling = UIKit::View::create({ 10, 0, 10, 10 });
        sibling->setBackgroundColor(UIKit::Color::create(1, 0, 0, 1));
        parent->addSubview(label);
        // Added after the label, so it is drawn after it; a drawing step that broke off at the
        // label would leave this view out. It covers pixel columns 20 to 39, and (30, 10) is its
        // middle.
        parent->addSubview(sibling);
        auto snapshot = qvImageWithView(*parent);
        ASSERT_NE(snapshot, nullptr);
        EXPECT_EQ(pixelAt(*snapshot, 30, 10), red);

        // A second snapshot in the same round shows that the label which could not be drawn left
        // nothing behind that stops later text.
        auto plain = UIKit::Label::create({ 0, 0, 20, 20 });
        plain->setText("12");
        auto later = qvImageWithView(*plain);
        ASSERT_NE(later, nullptr);
        // Counts pixels with some ink and not exact ones, so the check does not depend on the
        // shapes of the letters. The label is 40 x 40 pixels at scale 2.
        std::size_t inked = 0;
        for (std::size_t y = 0; y < 40; ++y)
            for (std::size_t x = 0; x < 40; ++x)
                inked += pixelAt(*later, x, y)[3] > 0 ? 1 : 0;
        EXPECT_GT(inked, 0u) << "later text shows";
    }
}

TEST(ImageBundles, FoundInAFrameworkBundleOnly)
{
    // A folder of its own: several runs of this binary may go at once, and a shared name would let
    // one remove what another reads.
    const Testing::TemporaryDirectory bundle("orvane-framework-images");
    const std::filesystem::path& folder = bundle.path();
    solid({ 1, 1 });
    // The picture is empty; its size of 3 x 3 is what identifies it when it is found again by
    // name.
    ImageContext::create({ 3, 3 })->writePNG(folder / "badge.png");
    Foundation::Bundle::registerBundle(Foundation::Bundle::create("test.framework.images", folder));
    auto image = qvNamedFromAllBundles("badge");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), (Size { 3, 3 }));
    EXPECT_EQ(qvNamedFromAllBundles("absent"), nullptr);
    // Joined to the bundle's folder, this name would lead back to the same file. The null result
    // shows that a name cannot step out of the folder and in again.
    EXPECT_EQ(qvNamedFromAllBundles("../" + folder.filename().string() + "/badge"), nullptr);
}

// Counts the views whose intrinsic size was invalidated.
struct CountingEngine final : UIKit::LayoutEngine {
    // One counter for all views while this engine is installed, so a test sets it to 0 after its
    // set-up and before the step it measures.
    int invalidations = 0;
    void layoutSubviews(UIKit::View&) override { }
    void intrinsicContentSizeDidChange(UIKit::View&) override { ++invalidations; }
};

// The thickness is 1 divided by the display scale, which is one pixel. A horizontal line has it as
// its height and leaves the width open, a vertical line the other way round. A scale of 0 gives 1,
// so the division never meets a zero.
TEST(PixelLine, ThicknessFollowsTheDisplayScale)
{
    auto parent = UIKit::View::create();
    auto line = PixelLineView::create();
    parent->addSubview(line);
    struct Case {
        double scale;
        double thickness;
    } cases[] = { { 0, 1 }, { 1, 1 }, { 2, 0.5 }, { 3, 1.0 / 3 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        // 0 is unspecified in the traits: the screen's own scale shows through.
        ScreenScale screen(c.scale);
        parent->setTraitCollection({ .displayScale = c.scale });
        line->setDirection(PixelLineView::Direction::horizontal);
        EXPECT_EQ(line->intrinsicContentSize(), (Size { UIKit::View::noIntrinsicMetric, c.thickness }));
        line->setDirection(PixelLineView::Direction::vertical);
        EXPECT_EQ(line->intrinsicContentSize(), (Size { c.thickness, UIKit::View::noIntrinsicMetric }));
    }
}

TEST(PixelLine, InvalidatesOnlyOnAScaleChange)
{
    auto engine = std::make_shared<CountingEngine>();
    // The engine is shared by the views of the process. The previous one is kept and installed
    // again on the last line, or later tests would run without layout.
    auto previous = UIKit::LayoutEngine::install(engine);
    auto parent = UIKit::View::create();
    parent->setTraitCollection({ .displayScale = 2 });
    auto line = PixelLineView::create();
    parent->addSubview(line);
    // Adding the line to its parent may already have counted, so counting starts afresh here.
    engine->invalidations = 0;
    // The style changes but the scale stays 2, so the line keeps its size and must not ask for a
    // new layout.
    parent->setTraitCollection({ .userInterfaceStyle = UIKit::UserInterfaceStyle::dark, .displayScale = 2 });
    EXPECT_EQ(engine->invalidations, 0);
    parent->setTraitCollection({ .displayScale = 3 });
    // At least one, because the test leaves open how many invalidations a scale change causes;
    // setting the direction below must cause exactly one.
    EXPECT_GE(engine->invalidations, 1);
    engine->invalidations = 0;
    line->setDirection(PixelLineView::Direction::horizontal); // also when the value stays
    EXPECT_EQ(engine->invalidations, 1);
    UIKit::LayoutEngine::install(previous);
}

TEST(PixelLine, MadeFromAnArchiveThroughTheRegistry)
{
    auto line = PixelLineView::create({ { 0, 0 }, { 10, 1 } });
    line->setDirection(PixelLineView::Direction::vertical);
    auto archive = Foundation::KeyedArchiver::archivedData(line);
    auto restored = Foundation::KeyedUnarchiver::safeUnarchivedObjectOfClass<PixelLineView>(archive);
    ASSERT_NE(restored, nullptr);
    EXPECT_NE(restored, line);
    // The direction does not survive archiving: a vertical line goes in and a horizontal one comes
    // out. Code that restores such a line has to set its direction again.
    EXPECT_EQ(restored->direction(), PixelLineView::Direction::horizontal);
}

TEST(ImageTools, ClipperAndResizerAreMadeByTheirRunTimeNames)
{
    // The text is the name by which the class is found, so it has to stay the same if the C++
    // class is renamed. The instance is also cast and used, which shows that the name leads to the
    // right type.
    auto clipper = Foundation::classFromString("QVFrameworkCoreUI.ImageClipper");
    ASSERT_TRUE(clipper);
    EXPECT_NE(std::dynamic_pointer_cast<ImageClipper>(clipper->createInstance()), nullptr);
    auto resizer = Foundation::classFromString("QVFrameworkCoreUI.ImageResizer");
    ASSERT_TRUE(resizer);
    auto made = std::dynamic_pointer_cast<ImageResizer>(resizer->createInstance());
    ASSERT_NE(made, nullptr);
    auto image = solid({ 4, 2 });
    EXPECT_EQ(made->scale(image, { 0.5, 0.5 })->size(), (Size { 2, 1 }));
}

// A table row as a person sees it: an icon, a title, a bordered badge, a chevron and a hairline
// under it, drawn at the screen's scale of 3 into a PNG.
TEST(ViewTreeRender, RowWithImageLabelBorderAndPixelLine)
{
    ScreenScale screen(3);
    auto row = UIKit::View::create({ { 0, 0 }, { 160, 44 } });
    row->setBackgroundColor(UIKit::Color::create(1, 1, 1, 1));
    auto icon
        = UIKit::ImageView::create(qvRoundedCornerImage(*solid({ 28, 28 }, 3, { 0.2, 0.5, 1, 1 }), 6, 0));
    icon->setFrame({ { 8, 8 }, { 28, 28 } });
    auto title = UIKit::Label::create({ { 44, 12 }, { 70, 20 } });
    title->setText(std::string("Settings"));
    auto badge = UIKit::View::create({ { 118, 14 }, { 16, 16 } });
    badge->layer()->setBorderWidth(1);
    badge->layer()->setBorderColor({ 1, 0, 0, 1 });
    badge->layer()->setCornerRadius(4);
    auto chevron = TableViewCellDisclosureIndicator::create();
    chevron->setFrame({ { 144, 16 }, { 8, 12.5 } });
    chevron->setTintColor(UIKit::Color::create(0.6, 0.6, 0.6, 1));
    auto hairline = PixelLineView::create();
    hairline->setBackgroundColor(UIKit::Color::create(0, 0, 0, 1));
    for (const auto& view :
        std::vector<std::shared_ptr<UIKit::View>> { icon, title, badge, chevron, hairline })
        row->addSubview(view);
    // The height is asked for after the line has joined the row and gives 1/3 point at scale 3. At
    // y = 43 that is pixel row 43 x 3 = 129 and nothing more.
    hairline->setFrame({ { 0, 43 }, { 160, hairline->intrinsicContentSize().height } });

    // The same scale as the screen, so one point is 3 pixels and the row becomes 480 x 132. The
    // sample points below are view positions times 3: the icon's middle (22, 22) is pixel (66,
    // 66), and the badge's centre (126, 22) is (378, 66).
    auto context = ImageContext::create(row->bounds().size, 3);
    UIKit::renderLayer(*row->layer(), *context);
    Testing::RenderFolder folder;
    EXPECT_TRUE(context->writePNG(folder.path() / "row.png"));
    auto image = context->makeImage();
    const Pixel white { 255, 255, 255, 255 };
    EXPECT_EQ(pixelAt(*image, 66, 66), (Pixel { 51, 128, 255, 255 })); // the icon's middle
    EXPECT_EQ(pixelAt(*image, 25, 25), white); // its rounded corner
    // The badge starts at y = 14, pixel 42, and its 1-point border fills rows 42 to 44, so row 43
    // is the middle of the border.
    EXPECT_EQ(pixelAt(*image, 378, 43)[0], 255); // the badge's border
    EXPECT_EQ(pixelAt(*image, 378, 43)[1], 0);
    EXPECT_EQ(pixelAt(*image, 378, 66), white); // inside the badge
    // The hairline is exactly the one pixel row 129.
    for (std::size_t y : { 128, 129, 130 })
        EXPECT_EQ(pixelAt(*image, 240, y), y == 129 ? (Pixel { 0, 0, 0, 255 }) : white) << y;
    // The loops cover the title's frame in pixels, x 132 to 341 and y 36 to 95. Counting dark
    // pixels avoids a dependence on the font's exact shapes.
    int dark = 0;
    for (std::size_t y = 36; y < 96; ++y)
        for (std::size_t x = 132; x < 342; ++x)
            dark += pixelAt(*image, x, y)[0] < 100;
    EXPECT_GT(dark, 100); // the title's text
}

TEST(DisclosureIndicator, ChevronInTheTintColourAtTheScreenScale)
{
    ScreenScale screen(2);
    auto indicator = TableViewCellDisclosureIndicator::create();
    EXPECT_EQ(indicator->frame(), (Rect { { 0, 0 }, { 8, 12.5 } }));
    // No colour of its own at first, so the chevron is drawn in the tint colour; once a disclosure
    // colour is set, further down, it wins over the tint.
    EXPECT_EQ(indicator->disclosureColor(), nullptr);
    EXPECT_TRUE(indicator->layer()->shouldRasterize());
    // The cached bitmap must use the screen's scale, since a layer rasterized at the default of 1
    // would look blurred here.
    EXPECT_EQ(indicator->layer()->rasterizationScale(), 2);
    EXPECT_EQ(indicator->backgroundColor()->cgColor().alpha, 0);
    indicator->setTintColor(UIKit::Color::create(1, 0, 0, 1));
    // Draws into a new context on each call, so the second picture holds no trace of the first.
    // The scale of 4 makes the canvas 32 x 50 pixels and puts the tip (6.5, 6.25) at pixel (26,
    // 25).
    auto render = [&] {
        auto context = ImageContext::create({ 8, 12.5 }, 4);
        UIKit::renderLayer(*indicator->layer(), *context);
        return context->makeImage();
    };
    auto image = render();
    // On the stroke at the tip (6.5, 6.25), and clear right of it and in the open middle.
    auto tip = pixelAt(*image, 26, 25);
    // Limits and not exact values, because the edges of the stroke are blended with the clear
    // background.
    EXPECT_GT(tip[3], 200);
    EXPECT_GT(tip[0], 200);
    EXPECT_LT(tip[2], 60);
    EXPECT_EQ(pixelAt(*image, 31, 2)[3], 0);
    EXPECT_EQ(pixelAt(*image, 4, 25)[3], 0);
    EXPECT_GT(pixelAt(*image, 2, 2)[3], 100); // the top end
    indicator->setDisclosureColor(UIKit::Color::create(0, 0, 1, 1));
    EXPECT_GT(pixelAt(*render(), 26, 25)[2], 200);
}

} // namespace
