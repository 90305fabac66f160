#pragma once

#include "Platform/CoreGraphics/Point.h"

#include <cmath>

namespace CoreGraphics {

// A 2-D affine transform, as the platform's: a point (x, y) maps to
// (a x + c y + tx, b x + d y + ty).
struct AffineTransform {
    Float a = 1;
    Float b = 0;
    Float c = 0;
    Float d = 1;
    Float tx = 0;
    Float ty = 0;

    static constexpr AffineTransform identity() noexcept { return {}; }
    static constexpr AffineTransform makeTranslation(Float tx, Float ty) noexcept
    {
        return { 1, 0, 0, 1, tx, ty };
    }
    static constexpr AffineTransform makeScale(Float sx, Float sy) noexcept { return { sx, 0, 0, sy, 0, 0 }; }
    // Positive angles turn from the x axis towards the y axis (clockwise on a y-down screen).
    static AffineTransform makeRotation(Float angle) noexcept
    {
        Float s = std::sin(angle);
        Float co = std::cos(angle);
        return { co, s, -s, co, 0, 0 };
    }

    constexpr bool isIdentity() const noexcept { return *this == identity(); }
    constexpr Point apply(Point p) const noexcept
    {
        return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty };
    }
    // This transform followed by `other`.
    constexpr AffineTransform concatenating(const AffineTransform& other) const noexcept
    {
        return { a * other.a + b * other.c, a * other.b + b * other.d, c * other.a + d * other.c,
            c * other.b + d * other.d, tx * other.a + ty * other.c + other.tx,
            tx * other.b + ty * other.d + other.ty };
    }
    // The inverse; a transform that has none (determinant 0) is returned unchanged, as on the platform.
    constexpr AffineTransform inverted() const noexcept
    {
        Float det = a * d - b * c;
        if (det == 0)
            return *this;
        return { d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det };
    }

    constexpr bool operator==(const AffineTransform&) const = default;
};

} // namespace CoreGraphics
