#pragma once

#include "Platform/CoreGraphics/AffineTransform.h"
#include "Platform/CoreGraphics/Point.h"
#include "Platform/CoreGraphics/Size.h"

#include <algorithm>

namespace CoreGraphics {

// A rectangle: an origin and a size, in points. The size may be negative; the geometry readers
// (minX ... maxY, width(), height()) measure the standardized rectangle, as the platform's do.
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

    constexpr Float minX() const noexcept { return size.width < 0 ? origin.x + size.width : origin.x; }
    constexpr Float maxX() const noexcept { return minX() + width(); }
    constexpr Float midX() const noexcept { return minX() + width() / 2; }
    constexpr Float minY() const noexcept { return size.height < 0 ? origin.y + size.height : origin.y; }
    constexpr Float maxY() const noexcept { return minY() + height(); }
    constexpr Float midY() const noexcept { return minY() + height() / 2; }

    // The same area with a non-negative size.
    constexpr Rect standardized() const noexcept { return { minX(), minY(), width(), height() }; }
    constexpr bool isEmpty() const noexcept { return size.width == 0 || size.height == 0; }
    // Points on the minimum edges count as inside, points on the maximum edges do not.
    constexpr bool contains(Point point) const noexcept
    {
        return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
    }
    constexpr Rect offsetBy(Float dx, Float dy) const noexcept
    {
        return { origin.x + dx, origin.y + dy, size.width, size.height };
    }
    // Each side moved in by dx (left and right) and dy (top and bottom), on the standardized rectangle.
    constexpr Rect insetBy(Float dx, Float dy) const noexcept
    {
        auto r = standardized();
        return { r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy };
    }
    // The smallest rectangle that holds the points.
    static constexpr Rect boundingBox(const Point (&points)[4]) noexcept
    {
        Float left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
        for (const auto& p : points) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        return { left, top, right - left, bottom - top };
    }
    // The smallest rectangle that holds the four transformed corners.
    constexpr Rect applying(const AffineTransform& t) const noexcept
    {
        return boundingBox({ t.apply({ minX(), minY() }), t.apply({ maxX(), minY() }),
            t.apply({ minX(), maxY() }), t.apply({ maxX(), maxY() }) });
    }

    constexpr bool operator==(const Rect&) const = default;
};

} // namespace CoreGraphics
