#pragma once

#include "Platform/CoreGraphics/AffineTransform.h"
#include "Platform/CoreGraphics/Color.h"
#include "Platform/CoreGraphics/Point.h"

#include <vector>

namespace CoreGraphics {

// A drawing context's graphics state: what later drawing uses, saved and restored as a stack, as on
// the platform. Drawing surfaces derive from it and read the state when they draw.
class Context {
public:
    enum class LineCap { butt, round, square };
    enum class LineJoin { miter, round, bevel };

    struct GraphicsState {
        Color fillColor = Color::black();
        Color strokeColor = Color::black();
        Float lineWidth = 1;
        LineCap lineCap = LineCap::butt;
        LineJoin lineJoin = LineJoin::miter;
        Float miterLimit = 10;
        // Lengths of painted and unpainted parts in turn, from lineDashPhase on; empty: solid.
        std::vector<Float> lineDashLengths;
        Float lineDashPhase = 0;
        // From user space to the surface's points.
        AffineTransform ctm;
        bool operator==(const GraphicsState&) const = default;
    };

    Context() = default;
    virtual ~Context() = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    const GraphicsState& graphicsState() const noexcept { return m_state; }
    Color fillColor() const noexcept { return m_state.fillColor; }
    void setFillColor(Color color) noexcept { m_state.fillColor = color; }
    Color strokeColor() const noexcept { return m_state.strokeColor; }
    void setStrokeColor(Color color) noexcept { m_state.strokeColor = color; }
    Float lineWidth() const noexcept { return m_state.lineWidth; }
    void setLineWidth(Float width) noexcept { m_state.lineWidth = width; }
    LineCap lineCap() const noexcept { return m_state.lineCap; }
    void setLineCap(LineCap cap) noexcept { m_state.lineCap = cap; }
    LineJoin lineJoin() const noexcept { return m_state.lineJoin; }
    void setLineJoin(LineJoin join) noexcept { m_state.lineJoin = join; }
    Float miterLimit() const noexcept { return m_state.miterLimit; }
    void setMiterLimit(Float limit) noexcept { m_state.miterLimit = limit; }
    const std::vector<Float>& lineDashLengths() const noexcept { return m_state.lineDashLengths; }
    Float lineDashPhase() const noexcept { return m_state.lineDashPhase; }
    // A pattern with a negative or non-finite length, or none above 0, strokes solid.
    void setLineDash(Float phase, std::vector<Float> lengths)
    {
        m_state.lineDashPhase = phase;
        m_state.lineDashLengths = std::move(lengths);
    }

    // The current transformation matrix; the changes apply before what is there, as on the platform.
    const AffineTransform& ctm() const noexcept { return m_state.ctm; }
    void concatCTM(const AffineTransform& transform) noexcept
    {
        m_state.ctm = transform.concatenating(m_state.ctm);
    }
    void translateCTM(Float tx, Float ty) noexcept { concatCTM(AffineTransform::makeTranslation(tx, ty)); }
    void scaleCTM(Float sx, Float sy) noexcept { concatCTM(AffineTransform::makeScale(sx, sy)); }

    // Surfaces that keep state of their own (a clip) save and restore it with this.
    virtual void saveGState() { m_saved.push_back(m_state); }
    // Without a matching save, nothing changes.
    virtual void restoreGState()
    {
        if (m_saved.empty())
            return;
        m_state = m_saved.back();
        m_saved.pop_back();
    }

protected:
    std::size_t savedStateCount() const noexcept { return m_saved.size(); }

private:
    GraphicsState m_state;
    std::vector<GraphicsState> m_saved;
};

} // namespace CoreGraphics
