#include "Platform/UIKit/Drawing/DrawingLibrary.h"

#include "Platform/Swift/FatalError.h"

#include <dlfcn.h>
#include <string>

#ifndef ORVANE_UIKIT_DRAWING_LIBRARY
#error "ORVANE_UIKIT_DRAWING_LIBRARY names the drawing library's file (Platform/UIKit/CMakeLists.txt)"
#endif

namespace UIKit {

std::filesystem::path DrawingLibrary::path()
{
    // This library's file as the loader found it: the drawing library lies beside it, in the build
    // tree as once installed.
    static const char marker = 0;
    Dl_info info {};
    if (dladdr(&marker, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return ORVANE_UIKIT_DRAWING_LIBRARY;
    return std::filesystem::path(info.dli_fname).parent_path() / ORVANE_UIKIT_DRAWING_LIBRARY;
}

const DrawingLibrary& DrawingLibrary::load(const std::filesystem::path& path)
{
    // Never unloaded: its static and thread-local objects (each thread's Pango context) live as
    // long as the process. Its symbols stay its own; it finds ours through the libraries it links (the
    // host's copy, which links none of them, through the host).
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* reason = dlerror();
        Swift::fatalError(
            "the drawing library cannot be loaded: " + std::string(reason ? reason : path.string()));
    }
    void* entry = dlsym(handle, "orvane_uikit_drawing_library");
    const DrawingLibrary* library
        = entry ? reinterpret_cast<decltype(&orvane_uikit_drawing_library)>(entry)() : nullptr;
    if (!library)
        Swift::fatalError("the drawing library " + path.string() + " gives no orvane_uikit_drawing_library");
    return *library;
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
