/*
 * Adds, compares and builds insets whose horizontal sides follow the reading direction, all as
 * constexpr values without state. A literal's pairs go through InsetsLiteral::Values of the
 * included header, which stores them by the key's numeric value before the four sides are worked
 * out. The declaration order of the attribute enum therefore ties that storage to the key texts.
 * Leading and trailing are not turned into left and right here.
 */
#pragma once

#include "Platform/UIKit/Views/DirectionalEdgeInsets.h"
#include "QVFrameworkCoreUI/Geometry/UIEdgeInsetsExtensions.h"

// Directional insets have the operations of UIEdgeInsetsExtensions.h, with leading for left and
// trailing for right.
namespace UIKit {

constexpr DirectionalEdgeInsets operator+(
    const DirectionalEdgeInsets& a, const DirectionalEdgeInsets& b) noexcept
{
    return { a.top + b.top, a.leading + b.leading, a.bottom + b.bottom, a.trailing + b.trailing };
}
constexpr DirectionalEdgeInsets operator-(
    const DirectionalEdgeInsets& a, const DirectionalEdgeInsets& b) noexcept
{
    return { a.top - b.top, a.leading - b.leading, a.bottom - b.bottom, a.trailing - b.trailing };
}

} // namespace UIKit

namespace QVFrameworkCoreUI {

constexpr UIKit::DirectionalEdgeInsets directionalEdgeInsetsWithValue(CoreGraphics::Float value) noexcept
{
    return { value, value, value, value };
}
constexpr UIKit::DirectionalEdgeInsets directionalEdgeInsetsWithHorizontal(
    CoreGraphics::Float horizontal, CoreGraphics::Float vertical) noexcept
{
    // The initialiser runs top, leading, bottom, trailing, so vertical goes first although
    // horizontal is the first parameter: (16, 8) gives top 8, leading 16, bottom 8, trailing 16.
    return { vertical, horizontal, vertical, horizontal };
}
constexpr CoreGraphics::Float width(const UIKit::DirectionalEdgeInsets& insets) noexcept
{
    return insets.leading + insets.trailing;
}
constexpr CoreGraphics::Float height(const UIKit::DirectionalEdgeInsets& insets) noexcept
{
    return insets.top + insets.bottom;
}
// Sides are chosen independently, so the result can mix both arguments: top 4, leading 10 against
// top 6, leading 2 gives top 6, leading 10.
constexpr UIKit::DirectionalEdgeInsets maxValues(
    const UIKit::DirectionalEdgeInsets& insets, const UIKit::DirectionalEdgeInsets& other) noexcept
{
    return { insets.top >= other.top ? insets.top : other.top,
        insets.leading >= other.leading ? insets.leading : other.leading,
        insets.bottom >= other.bottom ? insets.bottom : other.bottom,
        insets.trailing >= other.trailing ? insets.trailing : other.trailing };
}
constexpr UIKit::DirectionalEdgeInsets minValues(
    const UIKit::DirectionalEdgeInsets& insets, const UIKit::DirectionalEdgeInsets& other) noexcept
{
    return { insets.top < other.top ? insets.top : other.top,
        insets.leading < other.leading ? insets.leading : other.leading,
        insets.bottom < other.bottom ? insets.bottom : other.bottom,
        insets.trailing < other.trailing ? insets.trailing : other.trailing };
}

// The keys of a directional insets literal.
enum class DirectionalEdgeInsetsAttribute { top, bottom, leading, trailing, horizontal, vertical, default_ };

constexpr UIKit::DirectionalEdgeInsets directionalEdgeInsetsWithDictionaryLiteral(
    std::initializer_list<std::pair<DirectionalEdgeInsetsAttribute, CoreGraphics::Float>> elements) noexcept
{
    using A = DirectionalEdgeInsetsAttribute;
    // Values has seven slots indexed by the key's number, one for each key of this enum; an eighth
    // key would write past them.
    auto literal = InsetsLiteral::Values::collect(elements);
    // The more specific key wins whatever the order of the pairs: default 4, horizontal 10,
    // leading 2 gives top 4, leading 2, bottom 4, trailing 10.
    return { literal.side(A::top, A::vertical, A::default_),
        literal.side(A::leading, A::horizontal, A::default_),
        literal.side(A::bottom, A::vertical, A::default_),
        literal.side(A::trailing, A::horizontal, A::default_) };
}

} // namespace QVFrameworkCoreUI

template<> struct Swift::CaseIterable<QVFrameworkCoreUI::DirectionalEdgeInsetsAttribute> {
    using A = QVFrameworkCoreUI::DirectionalEdgeInsetsAttribute;
    static constexpr std::array allCases { A::top, A::bottom, A::leading, A::trailing, A::horizontal,
        A::vertical, A::default_ };
};
template<> struct Swift::StringRawValues<QVFrameworkCoreUI::DirectionalEdgeInsetsAttribute> {
    static constexpr std::string_view rawValue(
        QVFrameworkCoreUI::DirectionalEdgeInsetsAttribute value) noexcept
    {
        // Indexed by the enum's value, so the texts must keep its declaration order.
        constexpr std::string_view texts[]
            = { "top", "bottom", "leading", "trailing", "horizontal", "vertical", "default" };
        return texts[static_cast<int>(value)];
    }
};
