#pragma once

#include "Platform/CoreGraphics/Point.h"

namespace CoreGraphics {

// A width and a height in points. Negative values are kept as given, as the platform keeps them.
struct Size {
    Float width = 0;
    Float height = 0;

    static constexpr Size zero() noexcept { return {}; }
    constexpr bool operator==(const Size&) const = default;
};

} // namespace CoreGraphics
