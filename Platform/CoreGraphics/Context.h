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
    struct GraphicsState {
        Color fillColor = Color::black();
        Color strokeColor = Color::black();
        Float lineWidth = 1;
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
