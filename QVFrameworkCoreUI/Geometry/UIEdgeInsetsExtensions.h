#pragma once

#include "Platform/Swift/StringRawRepresentable.h"
#include "Platform/UIKit/Views/EdgeInsets.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>

// Side-by-side arithmetic of insets, in their own namespace (see CGPointExtensions.h).
namespace UIKit {

constexpr EdgeInsets operator+(const EdgeInsets& a, const EdgeInsets& b) noexcept
{
    return { a.top + b.top, a.left + b.left, a.bottom + b.bottom, a.right + b.right };
}
constexpr EdgeInsets operator-(const EdgeInsets& a, const EdgeInsets& b) noexcept
{
    return { a.top - b.top, a.left - b.left, a.bottom - b.bottom, a.right - b.right };
}

} // namespace UIKit

namespace QVFrameworkCoreUI {

// All four sides alike.
constexpr UIKit::EdgeInsets edgeInsetsWithValue(CoreGraphics::Float value) noexcept
{
    return { value, value, value, value };
}
// Left and right `horizontal`, top and bottom `vertical`.
constexpr UIKit::EdgeInsets edgeInsetsWithHorizontal(
    CoreGraphics::Float horizontal, CoreGraphics::Float vertical) noexcept
{
    return { vertical, horizontal, vertical, horizontal };
}
// left + right, and top + bottom.
constexpr CoreGraphics::Float width(const UIKit::EdgeInsets& insets) noexcept
{
    return insets.left + insets.right;
}
constexpr CoreGraphics::Float height(const UIKit::EdgeInsets& insets) noexcept
{
    return insets.top + insets.bottom;
}
constexpr CoreGraphics::Float horizontalInsets(const UIKit::EdgeInsets& insets) noexcept
{
    return insets.left + insets.right;
}
constexpr CoreGraphics::Float verticalInsets(const UIKit::EdgeInsets& insets) noexcept
{
    return insets.top + insets.bottom;
}
// Per side, the receiver's value when it is at least the other's (maxValues) or smaller than it
// (minValues), else the other's.
constexpr UIKit::EdgeInsets maxValues(
    const UIKit::EdgeInsets& insets, const UIKit::EdgeInsets& other) noexcept
{
    return { insets.top >= other.top ? insets.top : other.top,
        insets.left >= other.left ? insets.left : other.left,
        insets.bottom >= other.bottom ? insets.bottom : other.bottom,
        insets.right >= other.right ? insets.right : other.right };
}
constexpr UIKit::EdgeInsets minValues(
    const UIKit::EdgeInsets& insets, const UIKit::EdgeInsets& other) noexcept
{
    return { insets.top < other.top ? insets.top : other.top,
        insets.left < other.left ? insets.left : other.left,
        insets.bottom < other.bottom ? insets.bottom : other.bottom,
        insets.right < other.right ? insets.right : other.right };
}
// The given width less left and right (height less top and bottom); may be negative. The names are
// spelled as the system spells them.
constexpr CoreGraphics::Float substractWidth(
    const UIKit::EdgeInsets& insets, CoreGraphics::Float width) noexcept
{
    return width - (insets.left + insets.right);
}
constexpr CoreGraphics::Float substractHeight(
    const UIKit::EdgeInsets& insets, CoreGraphics::Float height) noexcept
{
    return height - (insets.top + insets.bottom);
}
// Each side snapped to the device pixel grid of the main screen's scale, read afresh: round(v x s) / s,
// halves away from zero.
UIKit::EdgeInsets screenScaleRound(const UIKit::EdgeInsets& insets);

// The keys of an insets literal.
enum class EdgeInsetsAttribute { top, bottom, left, right, horizontal, vertical, default_ };

namespace InsetsLiteral {
// Each key's last value; a side takes its own key's, else its axis key's, else the default's, else 0.
struct Values {
    bool given[7] {};
    CoreGraphics::Float values[7] {};

    template<class Attribute>
    static constexpr Values collect(
        std::initializer_list<std::pair<Attribute, CoreGraphics::Float>> elements) noexcept
    {
        Values result;
        for (const auto& [key, value] : elements) {
            result.given[static_cast<int>(key)] = true;
            result.values[static_cast<int>(key)] = value;
        }
        return result;
    }
    template<class Attribute>
    constexpr CoreGraphics::Float side(Attribute own, Attribute axis, Attribute fallback) const noexcept
    {
        for (Attribute key : { own, axis, fallback }) {
            if (given[static_cast<int>(key)])
                return values[static_cast<int>(key)];
        }
        return 0;
    }
};
} // namespace InsetsLiteral

constexpr UIKit::EdgeInsets edgeInsetsWithDictionaryLiteral(
    std::initializer_list<std::pair<EdgeInsetsAttribute, CoreGraphics::Float>> elements) noexcept
{
    using A = EdgeInsetsAttribute;
    auto literal = InsetsLiteral::Values::collect(elements);
    return { literal.side(A::top, A::vertical, A::default_),
        literal.side(A::left, A::horizontal, A::default_), literal.side(A::bottom, A::vertical, A::default_),
        literal.side(A::right, A::horizontal, A::default_) };
}

} // namespace QVFrameworkCoreUI

template<> struct Swift::CaseIterable<QVFrameworkCoreUI::EdgeInsetsAttribute> {
    using A = QVFrameworkCoreUI::EdgeInsetsAttribute;
    static constexpr std::array allCases { A::top, A::bottom, A::left, A::right, A::horizontal, A::vertical,
        A::default_ };
};
template<> struct Swift::StringRawValues<QVFrameworkCoreUI::EdgeInsetsAttribute> {
    static constexpr std::string_view rawValue(QVFrameworkCoreUI::EdgeInsetsAttribute value) noexcept
    {
        constexpr std::string_view texts[]
            = { "top", "bottom", "left", "right", "horizontal", "vertical", "default" };
        return texts[static_cast<int>(value)];
    }
};
