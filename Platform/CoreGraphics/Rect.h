#pragma once

#include "Platform/CoreGraphics/Point.h"
#include "Platform/CoreGraphics/Size.h"

namespace CoreGraphics {

// A rectangle: an origin and a size, in points.
struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point origin, Size size) noexcept
        : origin(origin)
        , size(size)
    { }
    constexpr Rect(Float x, Float y, Float width, Float height) noexcept
        : origin { x, y }
        , size { width, height }
    { }

    static constexpr Rect zero() noexcept { return {}; }

    // The extent of the rectangle, as the platform measures it: a negative size counts by its magnitude.
    constexpr Float width() const noexcept { return size.width < 0 ? -size.width : size.width; }
    constexpr Float height() const noexcept { return size.height < 0 ? -size.height : size.height; }

    constexpr bool operator==(const Rect&) const = default;
};

} // namespace CoreGraphics
