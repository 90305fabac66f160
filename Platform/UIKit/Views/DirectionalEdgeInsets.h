#pragma once

#include "Platform/CoreGraphics/Point.h"

namespace UIKit {

// Insets from each edge of a rectangle by reading direction (leading is left in left-to-right
// text), in points.
struct DirectionalEdgeInsets {
    CoreGraphics::Float top = 0;
    CoreGraphics::Float leading = 0;
    CoreGraphics::Float bottom = 0;
    CoreGraphics::Float trailing = 0;

    static constexpr DirectionalEdgeInsets zero() noexcept { return {}; }
    constexpr bool operator==(const DirectionalEdgeInsets&) const = default;
};

} // namespace UIKit
