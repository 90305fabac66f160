#pragma once

#include "Platform/UIKit/Drawing/DrawingLibrary.h"

namespace UIKit {

// The drawing library's one instance (DrawingLibrary.h has the contract). Its members are defined
// beside the code they reach: the text ones in TextLayout.cpp, renderLayer in LayerRendering.cpp,
// the rest in PangoCairoDrawing.cpp.
class PangoCairoDrawing final : public DrawingLibrary {
public:
    static const PangoCairoDrawing& instance();

    void layOut(
        TextLayout& layout, const AttributedString& text, const TextLayout::Options& options) const override;
    void draw(const TextLayout& layout, CoreGraphics::Context& context,
        const CoreGraphics::Rect& box) const override;
    void release(TextLayout& layout) const override;
    const FaceMetrics& faceMetrics(bool bold) const override;
    PangoContext* pangoContext() const override;

    std::unique_ptr<ImageContext> makeImageContext(
        CoreGraphics::Size size, double scale, bool opaque) const override;
    std::unique_ptr<BitmapContext> makeBitmapContext(std::size_t width, std::size_t height,
        std::size_t bitsPerComponent, std::size_t bytesPerRow, const std::string& colorSpace,
        BitmapContext::AlphaInfo alphaInfo) const override;
    void renderLayer(QuartzCore::Layer& layer, ImageContext& context, RenderedValues values) const override;

private:
    PangoCairoDrawing() = default;
    ~PangoCairoDrawing() = default;
};

} // namespace UIKit
