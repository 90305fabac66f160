/*
 * Draws, scales, tints, crops and measures images, with sizes given in points. Most new images
 * come from one helper that opens an off-screen context, runs a drawing closure and gives null
 * when no context can be made; layer snapshots open their own context, and cropping to a rect
 * copies bitmap rows instead. The clipper and resizer classes keep the source image's scale, while
 * the free functions that draw use the screen's. Snapshots check for the main actor before they
 * touch a view or layer.
 */
#include "QVFrameworkCoreUI/Images/ImageTools.h"

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/UIKit/Drawing/BezierPath.h"
#include "Platform/UIKit/Drawing/ImageContext.h"
#include "Platform/UIKit/Drawing/ImagePNG.h"
#include "Platform/UIKit/Drawing/LayerRendering.h"
#include "QVFrameworkCoreLogic/Device/IdiomTools.h"
#include "QVFrameworkCoreUI/Logging/OrvaneLoggersCU.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QVFrameworkCoreUI {

namespace {

const Foundation::RuntimeClassRegistration s_clipperClass(
    "QVFrameworkCoreUI.ImageClipper", [] { return std::make_shared<ImageClipper>(); });
const Foundation::RuntimeClassRegistration s_resizerClass(
    "QVFrameworkCoreUI.ImageResizer", [] { return std::make_shared<ImageResizer>(); });

constexpr const char* s_imageFile = "QVFrameworkCoreUI/UIImage+iOSTools";

using CoreGraphics::Rect;
using CoreGraphics::Size;
using UIKit::ImageContext;

// Read on each call and not cached, so a later image follows a changed scale.
double screenScale()
{
    return QVFrameworkCoreLogic::IdiomTools::window()->scale();
}

// Halves away from zero, as the platform's rounding to whole pixels.
Float pixelRounded(Float points, Float scale)
{
    return std::round(points * scale) / scale;
}

// Opens a transparent context, lets `draw` fill it and gives its image.
template<typename Draw> ImagePtr drawn(Size size, double scale, Draw&& draw)
{
    auto context = ImageContext::create(size, scale);
    if (!context)
        return nullptr;
    draw(*context);
    return context->makeImage();
}

// A ratio, or 0 where it would be infinite or not a number.
Float finiteRatio(Float numerator, Float denominator)
{
    Float ratio = numerator / denominator;
    return std::isfinite(ratio) ? ratio : 0;
}

std::string layerDescription(const QuartzCore::Layer& layer)
{
    auto frame = layer.frame();
    auto number = [](double value) {
        std::string text = std::to_string(value);
        // to_string writes six decimals; trimming stops at the point, so zeros of the whole part
        // survive: 10.500000 becomes 10.5, and 100.000000 becomes 100. and then 100.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.ends_with('.'))
            text.pop_back();
        return text;
    };
    return "<CALayer; frame = (" + number(frame.origin.x) + " " + number(frame.origin.y) + "; "
        + number(frame.size.width) + " " + number(frame.size.height) + ")>";
}

} // namespace

ImagePtr ImageClipper::clipRoundedCorners(const UIKit::Image& image, Float cornerRadius) const
{
    Size size = image.size();
    return drawn(size, image.scale(), [&](ImageContext& context) {
        // The clip has to be set before the image is drawn, since it only limits later drawing.
        context.addPath(UIKit::roundedRectPath(
            { {}, size }, UIKit::RectCorner::allCorners, { cornerRadius, cornerRadius }));
        context.clip();
        context.drawImage(image, { {}, size });
    });
}

ImagePtr ImageResizer::scale(const ImagePtr& image, Size factors) const
{
    if (!image)
        return nullptr;
    Float s = image->scale();
    Size size = image->size();
    // Rounded to whole pixels of the image's own scale: 100 points by factor 0.333 at scale 2 is
    // 66.6 pixels, rounded to 67, so 33.5 points.
    Size target { pixelRounded(size.width * factors.width, s),
        pixelRounded(size.height * factors.height, s) };
    // An unchanged size gives back the same shared image, not a copy.
    if (target == size)
        return image;
    // At least one pixel per side, so that a tiny factor still leaves something to draw into.
    target.width = std::max(target.width, 1 / s);
    target.height = std::max(target.height, 1 / s);
    return drawn(target, s, [&](ImageContext& context) { context.drawImage(*image, { {}, target }); });
}

ImagePtr ImageResizer::resize(
    const ImagePtr& image, Size desired, ImageResizeType type, bool adjustDesiredSizeOnCrop) const
{
    if (!image)
        return nullptr;
    Float s = image->scale();
    Size size = image->size();
    Size target { pixelRounded(desired.width, s), pixelRounded(desired.height, s) };
    if (target == size)
        return image;
    target.width = std::max(target.width, 1 / s);
    target.height = std::max(target.height, 1 / s);
    // For a 200 x 100 image and a 100 x 100 target, rw is 0.5 and rh is 1. The smaller ratio shows
    // the whole image, the larger one covers the whole target.
    Float rw = finiteRatio(target.width, size.width);
    Float rh = finiteRatio(target.height, size.height);
    Float fit = std::min(rw, rh);
    Float fill = std::max(rw, rh);
    // Shrinks the canvas to the fitted image, so no transparent bars remain: in the example above
    // it becomes 100 x 50. Other types ignore the flag.
    if (type == ImageResizeType::aspectFit && adjustDesiredSizeOnCrop) {
        target.width = std::max(pixelRounded(size.width * fit, s), 1 / s);
        target.height = std::max(pixelRounded(size.height * fit, s), 1 / s);
    }
    return drawn(target, s, [&](ImageContext& context) {
        if (type == ImageResizeType::fill) {
            context.drawImage(*image, { {}, target });
            return;
        }
        // Any type besides fill and aspectFit takes the covering ratio. The image is centred:
        // fitted without the flag, it is 100 x 50 at y 25; covering, it is 200 x 100 at x -50 and
        // the canvas edges cut off the overhang.
        Float ratio = type == ImageResizeType::aspectFit ? fit : fill;
        Size drawnSize { size.width * ratio, size.height * ratio };
        context.drawImage(*image,
            { { (target.width - drawnSize.width) * 0.5, (target.height - drawnSize.height) * 0.5 },
                drawnSize });
    });
}

CoreGraphics::Path roundedRectPath(const Rect& rect, Float tl, Float tr, Float br, Float bl)
{
    constexpr Float pi = std::numbers::pi;
    CoreGraphics::Path path;
    // Straight sides stop one radius short of each corner: in a 100 x 60 rect at the origin with
    // bl 10, the left side ends at y 50. Radii are used as given, without a limit to the rect's
    // size.
    path.move({ rect.minX(), rect.minY() + tl });
    path.addLine({ rect.minX(), rect.maxY() - bl });
    path.addArc({ rect.minX() + bl, rect.maxY() - bl }, bl, pi, pi / 2, false);
    path.addLine({ rect.maxX() - br, rect.maxY() });
    path.addArc({ rect.maxX() - br, rect.maxY() - br }, br, pi / 2, 0, false);
    path.addLine({ rect.maxX(), rect.minY() + tr });
    path.addArc({ rect.maxX() - tr, rect.minY() + tr }, tr, 0, 3 * pi / 2, false);
    path.addLine({ rect.minX() + tl, rect.minY() });
    path.addArc({ rect.minX() + tl, rect.minY() + tl }, tl, 3 * pi / 2, pi, false);
    path.closeSubpath();
    return path;
}

ImagePtr qvNamedFromAllBundles(const std::string& name)
{
    auto bundles = Foundation::Bundle::allBundles();
    auto frameworks = Foundation::Bundle::allFrameworks();
    // Bundles come before frameworks, and the first one that has the name wins.
    bundles.insert(bundles.end(), frameworks.begin(), frameworks.end());
    for (const auto& bundle : bundles) {
        if (auto image = UIKit::imageNamed(name, *bundle))
            return image;
    }
    return nullptr;
}

ImagePtr qvImageWithColor(const UIKit::Color& color, Size size)
{
    // Written as a negated comparison so that a NaN area is refused along with an empty one.
    if (!(size.width * size.height > 0))
        return nullptr;
    return drawn(size, screenScale(), [&](ImageContext& context) {
        context.setFillColor(color.cgColor());
        context.fillRect({ {}, size });
    });
}

ImagePtr qvMaskedImageWithColor(const UIKit::Image& image, const UIKit::Color& color)
{
    Size size = image.size();
    if (!(size.width * size.height > 0) || !image.cgImage())
        return nullptr;
    // The source's alpha decides where the colour shows.
    auto masked = drawn(size, screenScale(), [&](ImageContext& context) {
        // The mask is built from the bitmap and scale alone; the source's orientation is put on
        // the result below.
        context.drawImageMask(
            *UIKit::Image::create(image.cgImage(), image.scale()), { {}, size }, color.cgColor());
    });
    if (!masked)
        return nullptr;
    // alwaysOriginal keeps the chosen colour from being replaced by a view's tint.
    return UIKit::Image::create(masked->cgImage(), masked->scale(), image.imageOrientation(),
        UIKit::Image::RenderingMode::alwaysOriginal);
}

ImagePtr qvImageMaskedWithColor(const UIKit::Color& color, const std::string& imageNamed)
{
    auto image = UIKit::imageNamed(imageNamed);
    if (!image || image->size() == Size {})
        return nullptr;
    return qvMaskedImageWithColor(*image, color);
}

ImagePtr imageWith(QuartzCore::Layer& layer)
{
    Dispatch::MainActor::checkIsolated(s_imageFile);
    ImagePtr image;
    if (auto context = ImageContext::create(layer.bounds().size, screenScale())) {
        // Moves the bounds origin to the context's zero. With a bounds origin of (0, 100), as in a
        // scrolled view, the visible part would otherwise land 100 points off.
        context->translateCTM(-layer.bounds().origin.x, -layer.bounds().origin.y);
        UIKit::renderLayer(layer, *context);
        image = context->makeImage();
    }
    // Reached both when no context was made and when the context gave no image; the caller gets
    // null after the notice.
    if (!image) {
        OrvaneLoggers::CU()->notice(std::nullopt,
            "Could not create image from layer " + layerDescription(layer), s_imageFile, __LINE__,
            "image(with:)");
    }
    return image;
}

ImagePtr qvImageWithView(UIKit::View& view)
{
    Dispatch::MainActor::checkIsolated(s_imageFile);
    return imageWith(*view.layer());
}

// The snapshot keeps its own size and is not scaled to imageSize: it gets transparent margins or
// loses its edges.
ImagePtr qvImageWithView(UIKit::View& view, Size imageSize)
{
    Dispatch::MainActor::checkIsolated(s_imageFile);
    auto snapshot = qvImageWithView(view);
    return snapshot ? qvCenteredInImageWithSize(*snapshot, imageSize) : nullptr;
}

ImagePtr qvCenteredInImageWithSize(const UIKit::Image& image, Size size)
{
    Size own = image.size();
    return drawn(size, screenScale(), [&](ImageContext& context) {
        // 40 x 40 in 100 x 60 lands at (30, 10). An image larger than the canvas gets a negative
        // origin and is cut evenly on both sides.
        context.drawImage(image, { { (size.width - own.width) / 2, (size.height - own.height) / 2 }, own });
    });
}

// b insets the visible area on all sides and r rounds its corners. The image is still drawn at
// full size, so the border strip is cut away and not squeezed in.
ImagePtr qvRoundedCornerImage(const UIKit::Image& image, Float r, Float b)
{
    Size size = image.size();
    return drawn(size, screenScale(), [&](ImageContext& context) {
        Rect inner { { b, b }, { size.width - 2 * b, size.height - 2 * b } };
        if (r == 0) {
            CoreGraphics::Path path;
            path.addRect(inner);
            context.addPath(path);
        } else {
            context.saveGState();
            context.translateCTM(inner.origin.x, inner.origin.y);
            // Makes the radius the unit of length, so each corner is an arc of radius 1. With a
            // 100 x 60 image, b 10 and r 10, inner is 80 x 40 and fw x fh is 8 x 4. The division
            // by r is why 0 has its own branch.
            context.scaleCTM(r, r);
            Float fw = inner.size.width / r, fh = inner.size.height / r;
            context.moveTo({ fw, fh / 2 });
            context.addArcToPoint({ fw, fh }, { fw / 2, fh }, 1);
            context.addArcToPoint({ 0, fh }, { 0, fh / 2 }, 1);
            context.addArcToPoint({ 0, 0 }, { fw / 2, 0 }, 1);
            context.addArcToPoint({ fw, 0 }, { fw, fh / 2 }, 1);
            context.closePath();
            // Undoes the shift and scale before the image is drawn. The path survives, as it is
            // not part of the graphics state.
            context.restoreGState();
        }
        context.closePath();
        context.clip();
        context.drawImage(image, { {}, size });
    });
}

// Stretches to exactly this size; proportions are not kept.
ImagePtr qvImageScaledToSize(const UIKit::Image& image, Size size)
{
    return drawn(size, screenScale(), [&](ImageContext& context) { context.drawImage(image, { {}, size }); });
}

// No pixels move: the same bitmap gets a new orientation, which replaces the current one and is
// not added to it.
ImagePtr qvRotateImageWithOrientation(const UIKit::Image& image, UIKit::Image::Orientation orientation)
{
    if (!image.cgImage())
        return nullptr;
    return UIKit::Image::create(
        image.cgImage(), image.scale(), orientation, UIKit::Image::RenderingMode::alwaysOriginal);
}

ImagePtr qvCroppedImageWithRect(const UIKit::Image& image, const Rect& rect)
{
    const auto& bitmap = image.cgImage();
    if (!(rect.size.width * rect.size.height > 0) || !bitmap)
        return nullptr;
    // The rect is applied to the stored pixels; the orientation is not taken into account, only
    // handed on to the result.
    Float s = image.scale();
    // The pixel rectangle, cut to the bitmap as the platform's cropping does; none when nothing is left.
    Rect pixels = Rect {
        { rect.origin.x * s, rect.origin.y * s }, { rect.size.width * s, rect.size.height * s }
    }.standardized();
    // Partly covered pixels are included: x 1.25 and width 2 at scale 2 span pixels 2.5 to 6.5, so
    // columns 2 up to 7 are kept, five in all.
    double left = std::max(0.0, std::floor(pixels.minX())), top = std::max(0.0, std::floor(pixels.minY()));
    double right = std::min(double(bitmap->width), std::ceil(pixels.maxX()));
    double bottom = std::min(double(bitmap->height), std::ceil(pixels.maxY()));
    // The size check keeps the row copy below within the buffer, which is read as four entries per
    // pixel with no padding between rows.
    if (!(right > left && bottom > top) || bitmap->pixels.size() < bitmap->width * bitmap->height * 4)
        return nullptr;
    auto cut = std::make_shared<UIKit::Bitmap>();
    cut->width = static_cast<std::size_t>(right - left);
    cut->height = static_cast<std::size_t>(bottom - top);
    cut->colorSpace = bitmap->colorSpace;
    cut->pixels.reserve(cut->width * cut->height * 4);
    for (std::size_t y = 0; y < cut->height; ++y) {
        // For a bitmap 10 pixels wide with left 2 and top 1, the first row starts at (1 * 10 + 2)
        // * 4 = 48.
        auto row = bitmap->pixels.begin()
            + static_cast<std::ptrdiff_t>(
                ((y + static_cast<std::size_t>(top)) * bitmap->width + static_cast<std::size_t>(left)) * 4);
        cut->pixels.insert(cut->pixels.end(), row, row + static_cast<std::ptrdiff_t>(cut->width * 4));
    }
    return UIKit::Image::create(
        std::move(cut), s, image.imageOrientation(), UIKit::Image::RenderingMode::alwaysOriginal);
}

// Scales the whole image and then rounds it; no part is selected by position. Without a usable
// size or radius the same image comes back.
ImagePtr qvCroppedImageWithRect(const ImagePtr& image, std::optional<Size> size, Float cornerRadius)
{
    if (!image)
        return nullptr;
    ImagePtr result = image;
    if (size && !(*size == Size {}))
        result = qvImageScaledToSize(*image, *size);
    // Rounding comes after scaling, so that the radius is measured in the final size and is not
    // stretched with the image.
    if (cornerRadius > 0 && result)
        result = qvRoundedCornerImage(*result, cornerRadius, 0);
    return result;
}

Float qvWidthForHeight(const UIKit::Image& image, Float height, bool overSize)
{
    Size size = image.size();
    Float ratio = finiteRatio(height, size.height);
    // For a 200 x 100 image, height 50 gives 100. Height 150 gives the natural 200, or 300 with
    // overSize.
    return ratio > 1 && !overSize ? size.width : ratio * size.width;
}

Float qvWidthForHeight(const UIKit::Image& image, Float height, Float maxWidth, bool overSize)
{
    // When the cap applies, the width no longer matches the height's proportions.
    return std::min(maxWidth, qvWidthForHeight(image, height, overSize));
}

Float qvHeightForWidth(const UIKit::Image& image, Float width, bool overSize)
{
    Size size = image.size();
    Float ratio = finiteRatio(width, size.width);
    // For a 200 x 100 image, width 400 gives the natural 100, or 200 with overSize.
    return ratio > 1 && !overSize ? size.height : size.height * ratio;
}

Float qvHeightForWidth(const UIKit::Image& image, Float width, Float maxHeight, bool overSize)
{
    return std::min(maxHeight, qvHeightForWidth(image, width, overSize));
}

} // namespace QVFrameworkCoreUI
