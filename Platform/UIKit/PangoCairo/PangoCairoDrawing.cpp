/*
 * Connects the DrawingLibrary interface to the Pango and cairo code: calls arrive through the one
 * shared instance, which holds no state and forwards the arguments unchanged.
 */
#include "Platform/UIKit/PangoCairo/PangoCairoDrawing.h"

#include "Platform/UIKit/PangoCairo/CairoBitmapContext.h"
#include "Platform/UIKit/PangoCairo/CairoImageContext.h"

namespace UIKit {

const PangoCairoDrawing& PangoCairoDrawing::instance()
{
    // Built on the first call; the language makes threads that arrive together wait for it.
    static const PangoCairoDrawing drawing;
    return drawing;
}

void PangoCairoDrawing::layOut(
    TextLayout& layout, const AttributedString& text, const TextLayout::Options& options) const
{
    // build appends lines and Pango layouts without clearing earlier ones, so it needs a fresh
    // layout.
    layout.build(text, options);
}

void PangoCairoDrawing::draw(
    const TextLayout& layout, CoreGraphics::Context& context, const CoreGraphics::Rect& box) const
{
    // Draws nothing unless the context is an ImageContext.
    layout.drawLines(context, box);
}

void PangoCairoDrawing::release(TextLayout& layout) const
{
    // The lines point into the Pango layouts let go here, so the text cannot be drawn afterwards.
    layout.releaseLayouts();
}

std::unique_ptr<ImageContext> PangoCairoDrawing::makeImageContext(
    CoreGraphics::Size size, double scale, bool opaque) const
{
    return CairoImageContext::create(size, scale, opaque);
}

std::unique_ptr<BitmapContext> PangoCairoDrawing::makeBitmapContext(std::size_t width, std::size_t height,
    std::size_t bitsPerComponent, std::size_t bytesPerRow, const std::string& colorSpace,
    BitmapContext::AlphaInfo alphaInfo) const
{
    return CairoBitmapContext::create(width, height, bitsPerComponent, bytesPerRow, colorSpace, alphaInfo);
}

} // namespace UIKit

// What DrawingLibrary::shared() looks up once it has loaded this library.
extern "C" __attribute__((visibility("default"))) const UIKit::DrawingLibrary* orvane_uikit_drawing_library()
{
    // C linkage keeps the name unmangled for lookup; the caller does not own the static instance.
    return &UIKit::PangoCairoDrawing::instance();
}
