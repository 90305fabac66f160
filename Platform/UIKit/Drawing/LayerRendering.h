#pragma once

#include "Platform/QuartzCore/Layer.h"
#include "Platform/UIKit/Drawing/ImageContext.h"

namespace UIKit {

// Draws the layer and everything below it into the context, in the layer's bounds space (the
// platform's render(in:)): background colour, the contents image (by its gravity), the layer's own
// drawing (a view's draw, a shape layer's path, its stroke with caps, joins, dashes and the part
// between strokeStart and strokeEnd), sublayers back to front, then the border, with corner radii,
// masksToBounds clipping, masks (their alpha) and opacity applied. Hidden layers and what is below them are
// skipped.
//
// Animated properties show their presentation value at the main loop's current time, or, with
// `model`, the model values the layers hold (what the animations lead to): a still picture drawn
// that way is the same whenever it is drawn.
enum class RenderedValues { presentation, model };
void renderLayer(
    QuartzCore::Layer& layer, ImageContext& context, RenderedValues values = RenderedValues::presentation);

} // namespace UIKit
