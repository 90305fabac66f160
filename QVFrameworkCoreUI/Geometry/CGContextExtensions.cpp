/*
 * Sets a drawing context's stroke or fill colour from a UIKit colour and returns the same context,
 * so calls can be chained.
 */
#include "QVFrameworkCoreUI/Geometry/CGContextExtensions.h"

namespace QVFrameworkCoreUI {

CoreGraphics::Context& setStrokeColor(CoreGraphics::Context& context, const UIKit::Color& color)
{
    context.setStrokeColor(color.cgColor());
    return context;
}

CoreGraphics::Context& setFillColor(CoreGraphics::Context& context, const UIKit::Color& color)
{
    context.setFillColor(color.cgColor());
    return context;
}

} // namespace QVFrameworkCoreUI
