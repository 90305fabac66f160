#pragma once

#include "Platform/CoreGraphics/Context.h"
#include "Platform/CoreGraphics/Rect.h"
#include "Platform/UIKit/Image.h"

#include <cstddef>
#include <filesystem>
#include <memory>

// Cairo's own type, so that its header stays out of ours.
using cairo_t = struct _cairo;

namespace UIKit {

// A drawing context over an image in memory (a Cairo ARGB32 image surface), as the platform's image
// contexts: drawing is in points, and each point is `scale` pixels. It starts transparent, or
// white when opaque. Its graphics state (fill colour, transform) is the Context's; every drawing
// operation reads it.
class ImageContext final : public CoreGraphics::Context {
public:
    // None when the size is empty or not finite, the scale not positive, or the image would pass
    // 2^28 pixels.
    static std::unique_ptr<ImageContext> create(
        CoreGraphics::Size size, double scale = 1, bool opaque = false);
    ~ImageContext() override;

    CoreGraphics::Size size() const { return m_size; }
    double scale() const { return m_scale; }
    std::size_t pixelWidth() const { return m_pixelWidth; }
    std::size_t pixelHeight() const { return m_pixelHeight; }

    // Fills the rectangle (in user space) with the fill colour, over what is there.
    void fillRect(const CoreGraphics::Rect& rect);
    // Makes the rectangle transparent.
    void clearRect(const CoreGraphics::Rect& rect);

    // The pixels so far as an image of the context's scale (8-bit RGBA, not premultiplied, sRGB).
    std::shared_ptr<Image> makeImage() const;
    // The pixels so far as a PNG file; false when it cannot be written.
    bool writePNG(const std::filesystem::path& path) const;

    // For this library's drawing code: the Cairo context with the graphics state's transform (after
    // the scale) and fill colour as its source. Valid until the next call or the context's end.
    cairo_t* cairoContextForDrawing();

private:
    ImageContext(CoreGraphics::Size size, double scale, std::size_t pixelWidth, std::size_t pixelHeight);

    CoreGraphics::Size m_size;
    double m_scale;
    std::size_t m_pixelWidth;
    std::size_t m_pixelHeight;
    cairo_t* m_cairo = nullptr;
};

} // namespace UIKit
