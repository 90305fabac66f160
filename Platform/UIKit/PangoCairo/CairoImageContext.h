/*
 * Declares the image context and the state that its drawing methods share. Sizes and coordinates
 * are in points, and the scale relates them to pixels. Graphics state is split between the base
 * class, Cairo and the members here, so saving and restoring has to cover all three.
 */
#pragma once

#include "Platform/Swift/CHandlesCairo.h"
#include "Platform/UIKit/Drawing/ImageContext.h"

#include <vector>

namespace UIKit {

// The image context over a Cairo ARGB32 image surface (ImageContext.h has the contract).
class CairoImageContext final : public ImageContext {
public:
    static std::unique_ptr<ImageContext> create(CoreGraphics::Size size, double scale, bool opaque);
    ~CairoImageContext() override;

    CoreGraphics::Size size() const override { return m_size; }
    double scale() const override { return m_scale; }
    std::size_t pixelWidth() const override { return m_pixelWidth; }
    std::size_t pixelHeight() const override { return m_pixelHeight; }

    void fillRect(const CoreGraphics::Rect& rect) override;
    void clearRect(const CoreGraphics::Rect& rect) override;

    // Needed only to abandon a path, since filling, stroking and clipping use it up themselves.
    void beginPath() override { m_path = {}; }
    void moveTo(CoreGraphics::Point point) override;
    void addLineTo(CoreGraphics::Point point) override;
    void addArc(CoreGraphics::Point center, CoreGraphics::Float radius, CoreGraphics::Float startAngle,
        CoreGraphics::Float endAngle, bool clockwise) override;
    void addArcToPoint(
        CoreGraphics::Point tangent1, CoreGraphics::Point tangent2, CoreGraphics::Float radius) override;
    void closePath() override { m_path.closeSubpath(); }
    void addPath(const CoreGraphics::Path& path) override;
    const CoreGraphics::Path& currentPath() const noexcept override { return m_path; }
    void fillPath(FillRule rule) override;
    void strokePath() override;
    void trimPath(CoreGraphics::Float start, CoreGraphics::Float end) override;
    void clip(FillRule rule) override;
    void setShouldAntialias(bool antialias) noexcept override { m_antialias = antialias; }
    void setAlpha(CoreGraphics::Float alpha) override;
    CoreGraphics::Float alpha() const noexcept override { return m_alpha; }

    void drawImage(const Image& image, const CoreGraphics::Rect& rect) override;
    void drawImageMask(
        const Image& mask, const CoreGraphics::Rect& rect, const CoreGraphics::Color& color) override;

    void saveGState() override;
    void restoreGState() override;

    std::shared_ptr<Image> makeImage() const override;
    bool writePNG(const std::filesystem::path& path) const override;
    bool isBroken() const override;
    bool transformIsDrawable() const override;
    // The pointer stays owned by this object and must not be destroyed by the caller. Null means
    // that the transform or the Cairo state rules out drawing.
    cairo_t* cairoContextForDrawing() override;

private:
    // Adds the path through the transform, without its first element when `skip`.
    void appendSkippingStart(const CoreGraphics::Path& local, bool skip);
    // The Cairo context in pixels-over-scale space, holding the current path (which is used up).
    cairo_t* cairoContextForPath(FillRule rule);
    void paintImage(const Image& image, const CoreGraphics::Rect& rect, const CoreGraphics::Color* color);

    CairoImageContext(CoreGraphics::Size size, double scale, std::size_t pixelWidth, std::size_t pixelHeight);

    CoreGraphics::Size m_size;
    double m_scale;
    // Rounded up from size times scale, so they can exceed the exact product by part of a pixel.
    std::size_t m_pixelWidth;
    std::size_t m_pixelHeight;
    // Keeps the surface alive, as the constructor gives up its own reference.
    Swift::CairoHandle m_cairo;
    // In points with the transform already applied, not in user space.
    CoreGraphics::Path m_path;
    bool m_antialias = true;
    // Kept within 0 to 1 by setAlpha.
    CoreGraphics::Float m_alpha = 1;
    // One entry for each saveGState not yet restored; empty means there is nothing to restore.
    std::vector<CoreGraphics::Float> m_savedAlpha;
};

} // namespace UIKit
