#pragma once

namespace CoreGraphics {

// The platform's floating-point type for geometry: double on 64-bit devices.
using Float = double;

// A location in points.
struct Point {
    Float x = 0;
    Float y = 0;

    static constexpr Point zero() noexcept { return {}; }
    constexpr bool operator==(const Point&) const = default;
};

} // namespace CoreGraphics
