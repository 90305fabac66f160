#pragma once

#include "Platform/CoreGraphics/Point.h"

namespace UIKit {

// Insets from each edge of a rectangle, in points.
struct EdgeInsets {
    CoreGraphics::Float top = 0;
    CoreGraphics::Float left = 0;
    CoreGraphics::Float bottom = 0;
    CoreGraphics::Float right = 0;

    static constexpr EdgeInsets zero() noexcept { return {}; }
    constexpr bool operator==(const EdgeInsets&) const = default;
};

} // namespace UIKit
