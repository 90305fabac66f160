#pragma once

#include "Platform/CoreGraphics/Rect.h"
#include "Platform/UIKit/Drawing/BitmapContext.h"
#include "Platform/UIKit/Drawing/ImageContext.h"
#include "Platform/UIKit/Drawing/LayerRendering.h"
#include "Platform/UIKit/Text/TextLayout.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace UIKit {

// The drawing library: everything this library does with Pango and Cairo (laying out, measuring and
// drawing text, the faces' metrics, image and bitmap contexts, rendering layer trees) is in a
// shared library of its own, Drawing/ (libPlatformUIKitDrawing.so), loaded the first time any of it
// is needed. A process that neither measures text nor draws never maps the drawing stack (Pango,
// Cairo, HarfBuzz, fontconfig, FreeType, the X client libraries). Only this library's own entries
// call it (TextLayout, Font's metrics, TextSystem::pangoContext, ImageContext::create,
// BitmapContext::create, renderLayer); code above them uses those.
class DrawingLibrary {
public:
    // One face's metrics in proportion to its size (the face's own tables, read through HarfBuzz).
    struct FaceMetrics {
        double ascender = 0;
        double descender = 0;
        double lineGap = 0;
        double capHeight = 0;
        double xHeight = 0;
    };

    // The process's one drawing library, loaded on the first call (from any thread) from the folder
    // of this library, in the build tree as once installed. One that cannot be loaded stops the
    // program with a fatal error that names the file and the loader's reason.
    static const DrawingLibrary& shared();
    // The drawing library at the path, loaded and entered as shared() does, stopping the same way.
    static const DrawingLibrary& load(const std::filesystem::path& path);
    // Where shared() loads it from.
    static std::filesystem::path path();

    // TextLayout's Pango side: its lines laid out, drawn, and its layouts let go.
    virtual void layOut(
        TextLayout& layout, const AttributedString& text, const TextLayout::Options& options) const = 0;
    virtual void draw(
        const TextLayout& layout, CoreGraphics::Context& context, const CoreGraphics::Rect& box) const = 0;
    virtual void release(TextLayout& layout) const = 0;
    // The regular face's metrics, or the bold one's.
    virtual const FaceMetrics& faceMetrics(bool bold) const = 0;
    virtual PangoContext* pangoContext() const = 0;

    // ImageContext::create, BitmapContext::create and renderLayer, as their headers say.
    virtual std::unique_ptr<ImageContext> makeImageContext(
        CoreGraphics::Size size, double scale, bool opaque) const = 0;
    virtual std::unique_ptr<BitmapContext> makeBitmapContext(std::size_t width, std::size_t height,
        std::size_t bitsPerComponent, std::size_t bytesPerRow, const std::string& colorSpace,
        BitmapContext::AlphaInfo alphaInfo) const = 0;
    virtual void renderLayer(
        QuartzCore::Layer& layer, ImageContext& context, RenderedValues values) const = 0;

protected:
    DrawingLibrary() = default;
    // The library's one instance lives for the process; nothing deletes it through this.
    ~DrawingLibrary() = default;
    DrawingLibrary(const DrawingLibrary&) = delete;
    DrawingLibrary& operator=(const DrawingLibrary&) = delete;
};

} // namespace UIKit

// The drawing library's one exported symbol: its instance (looked up by this name, never linked).
extern "C" const UIKit::DrawingLibrary* orvane_uikit_drawing_library();
