#pragma once

#include "Platform/CoreGraphics/Size.h"
#include "Platform/Swift/StringRawRepresentable.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>

// Arithmetic the UI module adds to sizes, in the size's own namespace (see CGPointExtensions.h).
namespace CoreGraphics {

constexpr Size operator+(Size a, Size b) noexcept
{
    return { a.width + b.width, a.height + b.height };
}
constexpr Size operator-(Size a, Size b) noexcept
{
    return { a.width - b.width, a.height - b.height };
}

// Sizes are ordered by area. Equality stays component-wise, so two sizes of one area and different
// shape are neither equal nor ordered before one another (both <= hold).
constexpr bool operator<(Size a, Size b) noexcept
{
    return a.width * a.height < b.width * b.height;
}
constexpr bool operator<=(Size a, Size b) noexcept
{
    return !(b < a);
}
constexpr bool operator>(Size a, Size b) noexcept
{
    return b < a;
}
constexpr bool operator>=(Size a, Size b) noexcept
{
    return !(a < b);
}

} // namespace CoreGraphics

namespace QVFrameworkCoreUI {

constexpr CoreGraphics::Float area(CoreGraphics::Size size) noexcept
{
    return size.width * size.height;
}
// A square.
constexpr CoreGraphics::Size sizeWithValue(CoreGraphics::Float value) noexcept
{
    return { value, value };
}
// Per component, the receiver's value when it is at least the other's, else the other's.
constexpr CoreGraphics::Size maxValues(CoreGraphics::Size size, CoreGraphics::Size other) noexcept
{
    return { size.width >= other.width ? size.width : other.width,
        size.height >= other.height ? size.height : other.height };
}
// Per component, the receiver's value when it is smaller than the other's, else the other's.
constexpr CoreGraphics::Size minValues(CoreGraphics::Size size, CoreGraphics::Size other) noexcept
{
    return { size.width < other.width ? size.width : other.width,
        size.height < other.height ? size.height : other.height };
}

// The keys of a size literal: "width", "height".
enum class SizeAttribute { width, height };

// A size from (key, value) pairs, applied in order from zero.
constexpr CoreGraphics::Size sizeWithDictionaryLiteral(
    std::initializer_list<std::pair<SizeAttribute, CoreGraphics::Float>> elements) noexcept
{
    CoreGraphics::Size size;
    for (const auto& [key, value] : elements)
        (key == SizeAttribute::width ? size.width : size.height) = value;
    return size;
}

} // namespace QVFrameworkCoreUI

template<> struct Swift::CaseIterable<QVFrameworkCoreUI::SizeAttribute> {
    static constexpr std::array allCases { QVFrameworkCoreUI::SizeAttribute::width,
        QVFrameworkCoreUI::SizeAttribute::height };
};
template<> struct Swift::StringRawValues<QVFrameworkCoreUI::SizeAttribute> {
    static constexpr std::string_view rawValue(QVFrameworkCoreUI::SizeAttribute value) noexcept
    {
        return value == QVFrameworkCoreUI::SizeAttribute::width ? "width" : "height";
    }
};
