#pragma once

#include "Platform/CoreGraphics/Context.h"
#include "Platform/CoreGraphics/Path.h"
#include "Platform/CoreGraphics/Rect.h"
#include "Platform/UIKit/Drawing/Image.h"

#include <cstddef>
#include <filesystem>
#include <memory>

// Cairo's own type, so that its header stays out of ours.
using cairo_t = struct _cairo; // NOLINT(bugprone-reserved-identifier): Cairo's own name

namespace UIKit {

// A drawing context over an image in memory, as the platform's image contexts: drawing is in
// points, and each point is `scale` pixels. It starts transparent, or white when opaque. Its graphics
// state (fill colour, transform) is the Context's; every drawing operation reads it. The drawing
// library makes them (DrawingLibrary.h): a Cairo ARGB32 image surface each.
class ImageContext : public CoreGraphics::Context {
public:
    // None when the size is empty or not finite, the scale not positive, or the image would pass
    // maximumPixels pixels or maximumSide on a side. The largest accepted image (2^26 pixels, 256 MB;
    // 8192 x 8192 pixels, 4096 x 4096 points at scale 2) peaks at about twice that when made into
    // an image; an 8000 x 8000-point image at scale 2 is refused.
    static constexpr std::size_t maximumPixels = std::size_t(1) << 26;
    static constexpr std::size_t maximumSide = 32767;
    static std::unique_ptr<ImageContext> create(
        CoreGraphics::Size size, double scale = 1, bool opaque = false);
    ~ImageContext() override;

    virtual CoreGraphics::Size size() const = 0;
    virtual double scale() const = 0;
    virtual std::size_t pixelWidth() const = 0;
    virtual std::size_t pixelHeight() const = 0;

    enum class FillRule { nonZero, evenOdd };

    // Fills the rectangle (in user space) with the fill colour, over what is there.
    virtual void fillRect(const CoreGraphics::Rect& rect) = 0;
    // Makes the rectangle transparent.
    virtual void clearRect(const CoreGraphics::Rect& rect) = 0;

    // The current path, as the platform's: points are taken through the transform when they are
    // added, so a later change of the transform leaves them where they are. Filling, stroking and
    // clipping use it up.
    virtual void beginPath() = 0;
    virtual void moveTo(CoreGraphics::Point point) = 0;
    virtual void addLineTo(CoreGraphics::Point point) = 0;
    virtual void addArc(CoreGraphics::Point center, CoreGraphics::Float radius,
        CoreGraphics::Float startAngle, CoreGraphics::Float endAngle, bool clockwise)
        = 0;
    virtual void addArcToPoint(
        CoreGraphics::Point tangent1, CoreGraphics::Point tangent2, CoreGraphics::Float radius)
        = 0;
    virtual void closePath() = 0;
    virtual void addPath(const CoreGraphics::Path& path) = 0;
    // The current path, in the context's points (after the transform at the time each was added).
    virtual const CoreGraphics::Path& currentPath() const noexcept = 0;
    // With the fill colour, over what is there.
    virtual void fillPath(FillRule rule = FillRule::nonZero) = 0;
    // With the stroke colour, line width, caps, joins, miter limit and dash pattern of the graphics
    // state (lengths scaled by the transform).
    virtual void strokePath() = 0;
    // Keeps only the part of the current path between those fractions of its length (0 ... 1), as
    // straight segments at the context's pixel precision; nothing when start is not below end.
    virtual void trimPath(CoreGraphics::Float start, CoreGraphics::Float end) = 0;
    // Narrows the clip to the current path; the clip is part of the saved graphics state.
    virtual void clip(FillRule rule = FillRule::nonZero) = 0;
    // Off: edges fall on whole pixels (on by default).
    virtual void setShouldAntialias(bool antialias) noexcept = 0;
    // Multiplies what later drawing leaves (0 ... 1, 1 by default); saved with the state.
    virtual void setAlpha(CoreGraphics::Float alpha) = 0;
    virtual CoreGraphics::Float alpha() const noexcept = 0;

    // Draws the image upright (its orientation applied) stretched to the rectangle in user space,
    // over what is there; an image without a bitmap draws nothing.
    virtual void drawImage(const Image& image, const CoreGraphics::Rect& rect) = 0;
    // Like drawImage, with `color` painted where the image is opaque (its alpha as coverage).
    virtual void drawImageMask(
        const Image& mask, const CoreGraphics::Rect& rect, const CoreGraphics::Color& color)
        = 0;

    // The pixels so far as an image of the context's scale (8-bit RGBA, not premultiplied, sRGB);
    // none when drawing has failed (the context is broken: it draws nothing more).
    virtual std::shared_ptr<Image> makeImage() const = 0;
    // The pixels so far as a PNG file; false when it cannot be written or the context is broken.
    virtual bool writePNG(const std::filesystem::path& path) const = 0;
    // Whether drawing has failed for good (Cairo's error state).
    virtual bool isBroken() const = 0;
    // Whether the transform maps areas to areas (finite and invertible) within Cairo's reach: no
    // point stretched past 2^23 device pixels (its fixed-point range) and no translation past 2^44
    // (where a double no longer holds its 256th of a pixel). Under any other, a scale of 0 or 1e12
    // say, drawing draws nothing and leaves the context working. Text whose em would pass 65,535
    // device pixels (what the font rasterizer takes) is skipped the same way.
    virtual bool transformIsDrawable() const = 0;

    // For the drawing library's code: the Cairo context with the graphics state's transform (after
    // the scale) and fill colour as its source; none when the transform is not drawable or the
    // context is broken (draw nothing then). Valid until the next call or the context's end.
    virtual cairo_t* cairoContextForDrawing() = 0;

protected:
    ImageContext() = default;
};

// The platform's image-context functions: begin makes a new image context current on this thread
// (scale 0: the main screen's), current is the innermost one begun, end closes it. None is begun
// for a size the context refuses; end without a begun one does nothing.
void graphicsBeginImageContextWithOptions(CoreGraphics::Size size, bool opaque, double scale);
ImageContext* graphicsCurrentImageContext() noexcept;
// The innermost begun context's pixels; none when none is begun.
std::shared_ptr<Image> graphicsGetImageFromCurrentImageContext();
void graphicsEndImageContext();

} // namespace UIKit
