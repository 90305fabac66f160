#pragma once

namespace CoreGraphics {
class Context;
}

namespace QuartzCore {

class Layer;

// What a layer asks of the object it works for (a view is its own layer's delegate). The layer holds
// its delegate without owning it; the delegate clears itself when it goes.
class LayerDelegate {
public:
    virtual ~LayerDelegate() = default;
    // Places the layer's sublayers; the layer's layoutSublayers asks for it.
    virtual void layoutSublayersOfLayer(Layer&) { }
    // The layer's bounds, position or anchor point were set (not its transform).
    virtual void layerGeometryDidChange(Layer&) { }
    // Draws the layer's content into the context, whose space is the layer's bounds.
    virtual void drawLayerInContext(Layer&, CoreGraphics::Context&) { }
};

} // namespace QuartzCore
