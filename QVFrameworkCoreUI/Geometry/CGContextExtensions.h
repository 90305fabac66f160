#pragma once

#include "Platform/CoreGraphics/Context.h"
#include "Platform/UIKit/Drawing/Color.h"

namespace QVFrameworkCoreUI {

// Set the context's stroke (fill) colour to the colour's drawing form and give the context back, so
// that calls chain.
CoreGraphics::Context& setStrokeColor(CoreGraphics::Context& context, const UIKit::Color& color);
CoreGraphics::Context& setFillColor(CoreGraphics::Context& context, const UIKit::Color& color);

} // namespace QVFrameworkCoreUI
