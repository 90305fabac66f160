/*
 * Keeps a stack of raw context pointers for each thread, so a pushed context must outlive its pop;
 * when empty, it reads as null and popping does nothing.
 */
#include "Platform/UIKit/GraphicsContext.h"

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

} // namespace UIKit
