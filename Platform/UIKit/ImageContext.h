#pragma once

#include "Platform/CoreGraphics/Context.h"
#include "Platform/CoreGraphics/Path.h"
#include "Platform/CoreGraphics/Rect.h"
#include "Platform/UIKit/Image.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

// Cairo's own type, so that its header stays out of ours.
using cairo_t = struct _cairo; // NOLINT(bugprone-reserved-identifier): Cairo's own name

namespace UIKit {

// A drawing context over an image in memory (a Cairo ARGB32 image surface), as the platform's image
// contexts: drawing is in points, and each point is `scale` pixels. It starts transparent, or
// white when opaque. Its graphics state (fill colour, transform) is the Context's; every drawing
// operation reads it.
class ImageContext final : public CoreGraphics::Context {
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

    CoreGraphics::Size size() const { return m_size; }
    double scale() const { return m_scale; }
    std::size_t pixelWidth() const { return m_pixelWidth; }
    std::size_t pixelHeight() const { return m_pixelHeight; }

    enum class FillRule { nonZero, evenOdd };

    // Fills the rectangle (in user space) with the fill colour, over what is there.
    void fillRect(const CoreGraphics::Rect& rect);
    // Makes the rectangle transparent.
    void clearRect(const CoreGraphics::Rect& rect);

    // The current path, as the platform's: points are taken through the transform when they are
    // added, so a later change of the transform leaves them where they are. Filling, stroking and
    // clipping use it up.
    void beginPath() { m_path = {}; }
    void moveTo(CoreGraphics::Point point);
    void addLineTo(CoreGraphics::Point point);
    void addArc(CoreGraphics::Point center, CoreGraphics::Float radius, CoreGraphics::Float startAngle,
        CoreGraphics::Float endAngle, bool clockwise);
    void addArcToPoint(
        CoreGraphics::Point tangent1, CoreGraphics::Point tangent2, CoreGraphics::Float radius);
    void closePath() { m_path.closeSubpath(); }
    void addPath(const CoreGraphics::Path& path);
    // The current path, in the context's points (after the transform at the time each was added).
    const CoreGraphics::Path& currentPath() const noexcept { return m_path; }
    // With the fill colour, over what is there.
    void fillPath(FillRule rule = FillRule::nonZero);
    // With the stroke colour, line width, caps, joins, miter limit and dash pattern of the graphics
    // state (lengths scaled by the transform).
    void strokePath();
    // Keeps only the part of the current path between those fractions of its length (0 ... 1), as
    // straight segments at the context's pixel precision; nothing when start is not below end.
    void trimPath(CoreGraphics::Float start, CoreGraphics::Float end);
    // Narrows the clip to the current path; the clip is part of the saved graphics state.
    void clip(FillRule rule = FillRule::nonZero);
    // Off: edges fall on whole pixels (on by default).
    void setShouldAntialias(bool antialias) noexcept { m_antialias = antialias; }
    // Multiplies what later drawing leaves (0 ... 1, 1 by default); saved with the state.
    void setAlpha(CoreGraphics::Float alpha);
    CoreGraphics::Float alpha() const noexcept { return m_alpha; }

    // Draws the image upright (its orientation applied) stretched to the rectangle in user space,
    // over what is there; an image without a bitmap draws nothing.
    void drawImage(const Image& image, const CoreGraphics::Rect& rect);
    // Like drawImage, with `color` painted where the image is opaque (its alpha as coverage).
    void drawImageMask(const Image& mask, const CoreGraphics::Rect& rect, const CoreGraphics::Color& color);

    void saveGState() override;
    void restoreGState() override;

    // The pixels so far as an image of the context's scale (8-bit RGBA, not premultiplied, sRGB);
    // none when drawing has failed (the context is broken: it draws nothing more).
    std::shared_ptr<Image> makeImage() const;
    // The pixels so far as a PNG file; false when it cannot be written or the context is broken.
    bool writePNG(const std::filesystem::path& path) const;
    // Whether drawing has failed for good (Cairo's error state).
    bool isBroken() const;
    // Whether the transform maps areas to areas (finite and invertible). Under a degenerate one, a
    // scale of 0 say, drawing draws nothing and leaves the context working.
    bool transformIsDrawable() const;

    // For this library's drawing code: the Cairo context with the graphics state's transform (after
    // the scale) and fill colour as its source; none when the transform is not drawable or the
    // context is broken (draw nothing then). Valid until the next call or the context's end.
    cairo_t* cairoContextForDrawing();

private:
    // Adds the path through the transform, without its first element when `skip`.
    void appendSkippingStart(const CoreGraphics::Path& local, bool skip);
    // The Cairo context in pixels-over-scale space, holding the current path (which is used up).
    cairo_t* cairoContextForPath(FillRule rule);
    void paintImage(const Image& image, const CoreGraphics::Rect& rect, const CoreGraphics::Color* color);

    ImageContext(CoreGraphics::Size size, double scale, std::size_t pixelWidth, std::size_t pixelHeight);

    CoreGraphics::Size m_size;
    double m_scale;
    std::size_t m_pixelWidth;
    std::size_t m_pixelHeight;
    cairo_t* m_cairo = nullptr;
    CoreGraphics::Path m_path;
    bool m_antialias = true;
    CoreGraphics::Float m_alpha = 1;
    std::vector<CoreGraphics::Float> m_savedAlpha;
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
