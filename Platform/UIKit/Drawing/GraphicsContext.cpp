/*
 * Keeps two stacks for each thread: borrowed pointers to the contexts that drawing goes to, and
 * the image contexts begun here, which it owns. Beginning an image context puts it on both, and
 * ending it must happen on the same thread.
 */
#include "Platform/UIKit/Drawing/GraphicsContext.h"

#include "Platform/UIKit/Drawing/ImageContext.h"
#include "Platform/UIKit/Application/Screen.h"

#include <memory>
#include <vector>

namespace UIKit {

namespace {
thread_local std::vector<CoreGraphics::Context*> t_contexts;
}

CoreGraphics::Context* graphicsGetCurrentContext() noexcept
{
    return t_contexts.empty() ? nullptr : t_contexts.back();
}

void graphicsPushContext(CoreGraphics::Context& context)
{
    t_contexts.push_back(&context);
}

void graphicsPopContext() noexcept
{
    if (!t_contexts.empty())
        t_contexts.pop_back();
}

// The image contexts begun on this thread (ImageContext.h).
namespace {
thread_local std::vector<std::unique_ptr<ImageContext>> t_imageContexts;
}

void graphicsBeginImageContextWithOptions(CoreGraphics::Size size, bool opaque, double scale)
{
    if (scale == 0)
        scale = Screen::main()->scale();
    auto context = ImageContext::create(size, scale, opaque);
    if (!context)
        return;
    // The borrowed pointer stays good after the move below, which hands over ownership without
    // moving the context itself.
    graphicsPushContext(*context);
    t_imageContexts.push_back(std::move(context));
}

ImageContext* graphicsCurrentImageContext() noexcept
{
    return t_imageContexts.empty() ? nullptr : t_imageContexts.back().get();
}

std::shared_ptr<Image> graphicsGetImageFromCurrentImageContext()
{
    auto* context = graphicsCurrentImageContext();
    return context ? context->makeImage() : nullptr;
}

void graphicsEndImageContext()
{
    if (t_imageContexts.empty())
        return;
    // The pointer has to leave the drawing stack before pop_back destroys the context. Only the
    // top entry is compared, so contexts pushed since the begin must be popped first.
    if (graphicsGetCurrentContext() == t_imageContexts.back().get())
        graphicsPopContext();
    t_imageContexts.pop_back();
}

} // namespace UIKit
