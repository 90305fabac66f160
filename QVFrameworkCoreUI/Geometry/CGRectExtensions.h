#pragma once

#include "Platform/CoreGraphics/Rect.h"
#include "Platform/Swift/StringRawRepresentable.h"
#include "Platform/UIKit/Views/EdgeInsets.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace QVFrameworkCoreUI {

// Edges of a rect. Readers, and the height and width the bottom and right writers subtract, measure
// the standardized rect (a negative size counts by its magnitude); the writers move the stored origin
// and keep the size.
constexpr CoreGraphics::Float top(const CoreGraphics::Rect& rect) noexcept
{
    return rect.minY();
}
constexpr void setTop(CoreGraphics::Rect& rect, CoreGraphics::Float value) noexcept
{
    rect.origin.y = value;
}
constexpr CoreGraphics::Float left(const CoreGraphics::Rect& rect) noexcept
{
    return rect.minX();
}
constexpr void setLeft(CoreGraphics::Rect& rect, CoreGraphics::Float value) noexcept
{
    rect.origin.x = value;
}
constexpr CoreGraphics::Float bottom(const CoreGraphics::Rect& rect) noexcept
{
    return rect.maxY();
}
// The bottom edge lands on the value; the height stays.
constexpr void setBottom(CoreGraphics::Rect& rect, CoreGraphics::Float value) noexcept
{
    rect.origin.y = value - rect.height();
}
constexpr CoreGraphics::Float right(const CoreGraphics::Rect& rect) noexcept
{
    return rect.maxX();
}
constexpr void setRight(CoreGraphics::Rect& rect, CoreGraphics::Float value) noexcept
{
    rect.origin.x = value - rect.width();
}
// Replace the stored width (height) and give the updated rect as well.
constexpr CoreGraphics::Rect setWidth(CoreGraphics::Rect& rect, CoreGraphics::Float width) noexcept
{
    rect.size.width = width;
    return rect;
}
constexpr CoreGraphics::Rect setHeight(CoreGraphics::Rect& rect, CoreGraphics::Float height) noexcept
{
    rect.size.height = height;
    return rect;
}
constexpr CoreGraphics::Point center(const CoreGraphics::Rect& rect) noexcept
{
    return { rect.midX(), rect.midY() };
}

// Moves each side in, on the stored origin and size; nothing is clamped, so large insets give a
// negative size.
constexpr void inset(CoreGraphics::Rect& rect, CoreGraphics::Float top, CoreGraphics::Float left,
    CoreGraphics::Float bottom, CoreGraphics::Float right) noexcept
{
    rect.origin.x += left;
    rect.origin.y += top;
    rect.size.width -= left + right;
    rect.size.height -= top + bottom;
}
constexpr CoreGraphics::Rect insetted(CoreGraphics::Rect rect, CoreGraphics::Float top,
    CoreGraphics::Float left, CoreGraphics::Float bottom, CoreGraphics::Float right) noexcept
{
    inset(rect, top, left, bottom, right);
    return rect;
}
constexpr void inset(CoreGraphics::Rect& rect, const UIKit::EdgeInsets& insets) noexcept
{
    inset(rect, insets.top, insets.left, insets.bottom, insets.right);
}
constexpr CoreGraphics::Rect insetted(
    const CoreGraphics::Rect& rect, const UIKit::EdgeInsets& insets) noexcept
{
    return insetted(rect, insets.top, insets.left, insets.bottom, insets.right);
}

// The keys of a rect literal: "x" and "y" for the origin, "width" and "height" for the size.
enum class RectAttribute { x, y, width, height };

// A rect from (key, value) pairs, applied in order from zero.
constexpr CoreGraphics::Rect rectWithDictionaryLiteral(
    std::initializer_list<std::pair<RectAttribute, CoreGraphics::Float>> elements) noexcept
{
    CoreGraphics::Rect rect;
    for (const auto& [key, value] : elements) {
        switch (key) {
        case RectAttribute::x:
            rect.origin.x = value;
            break;
        case RectAttribute::y:
            rect.origin.y = value;
            break;
        case RectAttribute::width:
            rect.size.width = value;
            break;
        case RectAttribute::height:
            rect.size.height = value;
            break;
        }
    }
    return rect;
}

} // namespace QVFrameworkCoreUI

// A rect and insets, in the rect's namespace (see CGPointExtensions.h).
namespace CoreGraphics {

// The rect shrunk by the insets: the same as insetted.
constexpr Rect operator+(const Rect& rect, const UIKit::EdgeInsets& insets) noexcept
{
    return QVFrameworkCoreUI::insetted(rect, insets);
}
// The standardized rect grown by the insets.
constexpr Rect operator-(const Rect& rect, const UIKit::EdgeInsets& insets) noexcept
{
    return { rect.minX() - insets.left, rect.minY() - insets.top, rect.width() + insets.left + insets.right,
        rect.height() + insets.top + insets.bottom };
}

} // namespace CoreGraphics

template<> struct Swift::CaseIterable<QVFrameworkCoreUI::RectAttribute> {
    static constexpr std::array allCases { QVFrameworkCoreUI::RectAttribute::x,
        QVFrameworkCoreUI::RectAttribute::y, QVFrameworkCoreUI::RectAttribute::width,
        QVFrameworkCoreUI::RectAttribute::height };
};
template<> struct Swift::StringRawValues<QVFrameworkCoreUI::RectAttribute> {
    static constexpr std::string_view rawValue(QVFrameworkCoreUI::RectAttribute value) noexcept
    {
        constexpr std::string_view texts[] = { "x", "y", "width", "height" };
        return texts[static_cast<int>(value)];
    }
};
