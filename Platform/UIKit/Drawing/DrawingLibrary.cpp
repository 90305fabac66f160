#include "Platform/UIKit/Drawing/DrawingLibrary.h"

#include "Platform/Swift/LoadedLibrary.h"

#ifndef ORVANE_UIKIT_DRAWING_LIBRARY
#error "ORVANE_UIKIT_DRAWING_LIBRARY names the drawing library's file (Platform/UIKit/CMakeLists.txt)"
#endif

namespace UIKit {

std::filesystem::path DrawingLibrary::path()
{
    // The drawing library lies beside this library's file, in the build tree as once installed.
    static const char marker = 0;
    return Swift::fileBesideLibraryOf(&marker, ORVANE_UIKIT_DRAWING_LIBRARY);
}

const DrawingLibrary& DrawingLibrary::load(const std::filesystem::path& path)
{
    // Never unloaded: its static and thread-local objects (each thread's Pango context) live as
    // long as the process. Its symbols stay its own; it finds ours through the libraries it links (the
    // host's copy, which links none of them, through the host).
    return Swift::loadedLibraryInstance<decltype(&orvane_uikit_drawing_library)>(
        path, "drawing library", "orvane_uikit_drawing_library");
}

const DrawingLibrary& DrawingLibrary::shared()
{
    static const DrawingLibrary& library = load(path());
    return library;
}

ImageContext::~ImageContext() = default;

std::unique_ptr<ImageContext> ImageContext::create(CoreGraphics::Size size, double scale, bool opaque)
{
    return DrawingLibrary::shared().makeImageContext(size, scale, opaque);
}

BitmapContext::~BitmapContext() = default;

std::unique_ptr<BitmapContext> BitmapContext::create(std::size_t width, std::size_t height,
    std::size_t bitsPerComponent, std::size_t bytesPerRow, const std::string& colorSpace, AlphaInfo alphaInfo)
{
    return DrawingLibrary::shared().makeBitmapContext(
        width, height, bitsPerComponent, bytesPerRow, colorSpace, alphaInfo);
}

void renderLayer(QuartzCore::Layer& layer, ImageContext& context, RenderedValues values)
{
    DrawingLibrary::shared().renderLayer(layer, context, values);
}

} // namespace UIKit
