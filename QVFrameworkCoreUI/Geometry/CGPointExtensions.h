#pragma once

#include "Platform/CoreGraphics/Point.h"
#include "Platform/Swift/StringRawRepresentable.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>

// Arithmetic the UI module adds to points. Operators live in the point's own namespace, so that they
// are found wherever points are; pure values, any thread.
namespace CoreGraphics {

constexpr Point operator+(Point a, Point b) noexcept
{
    return { a.x + b.x, a.y + b.y };
}
constexpr Point operator-(Point a, Point b) noexcept
{
    return { a.x - b.x, a.y - b.y };
}
constexpr Point operator*(Point point, Float scalar) noexcept
{
    return { point.x * scalar, point.y * scalar };
}
// A divisor of exactly 0 gives the zero point instead of a division.
constexpr Point operator/(Point point, Float scalar) noexcept
{
    if (scalar == 0)
        return Point::zero();
    return { point.x / scalar, point.y / scalar };
}

} // namespace CoreGraphics

namespace QVFrameworkCoreUI {

// The keys of a point literal: "x", "y".
enum class PointAttribute { x, y };

// A point from (key, value) pairs, applied in order from zero: a key given twice keeps its last
// value, a key left out keeps 0.
constexpr CoreGraphics::Point pointWithDictionaryLiteral(
    std::initializer_list<std::pair<PointAttribute, CoreGraphics::Float>> elements) noexcept
{
    CoreGraphics::Point point;
    for (const auto& [key, value] : elements)
        (key == PointAttribute::x ? point.x : point.y) = value;
    return point;
}

} // namespace QVFrameworkCoreUI

template<> struct Swift::CaseIterable<QVFrameworkCoreUI::PointAttribute> {
    static constexpr std::array allCases { QVFrameworkCoreUI::PointAttribute::x,
        QVFrameworkCoreUI::PointAttribute::y };
};
template<> struct Swift::StringRawValues<QVFrameworkCoreUI::PointAttribute> {
    static constexpr std::string_view rawValue(QVFrameworkCoreUI::PointAttribute value) noexcept
    {
        return value == QVFrameworkCoreUI::PointAttribute::x ? "x" : "y";
    }
};
