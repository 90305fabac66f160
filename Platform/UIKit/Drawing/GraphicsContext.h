#pragma once

#include "Platform/CoreGraphics/Context.h"

namespace UIKit {

// The current drawing context of the calling thread, as the platform keeps one for drawing code
// (a view's draw runs with its layer's context made current). Contexts are not owned here.
CoreGraphics::Context* graphicsGetCurrentContext() noexcept;
void graphicsPushContext(CoreGraphics::Context& context);
// Makes the context below the current one current again; does nothing when none is pushed.
void graphicsPopContext() noexcept;

} // namespace UIKit
