#pragma once

#include "Platform/CoreGraphics/Path.h"
#include "Platform/QuartzCore/Layer.h"

#include <optional>
#include <vector>

namespace QuartzCore {

// A layer that draws a path, filled and stroked, in its bounds space, as the platform's shape layer.
// The defaults are the platform's: no path, an opaque black fill, no stroke, a line 1 point wide.
class ShapeLayer : public Layer {
public:
    enum class FillRule { nonZero, evenOdd };
    enum class LineCap { butt, round, square };
    enum class LineJoin { miter, round, bevel };

    static std::shared_ptr<ShapeLayer> create();

    const std::optional<CoreGraphics::Path>& path() const noexcept { return m_path; }
    void setPath(std::optional<CoreGraphics::Path> path) { m_path = std::move(path); }
    // None: not filled (or not stroked).
    const std::optional<CoreGraphics::Color>& fillColor() const noexcept { return m_fillColor; }
    void setFillColor(std::optional<CoreGraphics::Color> color) { m_fillColor = color; }
    const std::optional<CoreGraphics::Color>& strokeColor() const noexcept { return m_strokeColor; }
    void setStrokeColor(std::optional<CoreGraphics::Color> color) { m_strokeColor = color; }
    FillRule fillRule() const noexcept { return m_fillRule; }
    void setFillRule(FillRule rule) { m_fillRule = rule; }
    Float lineWidth() const noexcept { return m_lineWidth; }
    void setLineWidth(Float width) { m_lineWidth = width; }
    Float miterLimit() const noexcept { return m_miterLimit; }
    void setMiterLimit(Float limit) { m_miterLimit = limit; }
    LineCap lineCap() const noexcept { return m_lineCap; }
    void setLineCap(LineCap cap) { m_lineCap = cap; }
    LineJoin lineJoin() const noexcept { return m_lineJoin; }
    void setLineJoin(LineJoin join) { m_lineJoin = join; }
    // Lengths of painted and unpainted parts, in turn; empty for a solid line.
    const std::vector<Float>& lineDashPattern() const noexcept { return m_lineDashPattern; }
    void setLineDashPattern(std::vector<Float> pattern) { m_lineDashPattern = std::move(pattern); }
    Float lineDashPhase() const noexcept { return m_lineDashPhase; }
    void setLineDashPhase(Float phase) { m_lineDashPhase = phase; }
    // The part of the path that is stroked, as fractions of its length (0 to 1 by default).
    Float strokeStart() const noexcept { return m_strokeStart; }
    void setStrokeStart(Float start) { m_strokeStart = start; }
    Float strokeEnd() const noexcept { return m_strokeEnd; }
    void setStrokeEnd(Float end) { m_strokeEnd = end; }

protected:
    ShapeLayer() = default;

private:
    std::optional<CoreGraphics::Path> m_path;
    std::optional<CoreGraphics::Color> m_fillColor = CoreGraphics::Color::black();
    std::optional<CoreGraphics::Color> m_strokeColor;
    FillRule m_fillRule = FillRule::nonZero;
    Float m_lineWidth = 1;
    Float m_miterLimit = 10;
    LineCap m_lineCap = LineCap::butt;
    LineJoin m_lineJoin = LineJoin::miter;
    std::vector<Float> m_lineDashPattern;
    Float m_lineDashPhase = 0;
    Float m_strokeStart = 0;
    Float m_strokeEnd = 1;
};

} // namespace QuartzCore
