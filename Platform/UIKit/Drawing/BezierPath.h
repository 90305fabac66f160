#pragma once

#include "Platform/CoreGraphics/Path.h"
#include "Platform/Swift/OptionSet.h"

namespace UIKit {

// Raw values as the platform's (a bit set).
enum class RectCorner : unsigned {
    none = 0,
    topLeft = 1u << 0,
    topRight = 1u << 1,
    bottomLeft = 1u << 2,
    bottomRight = 1u << 3,
    allCorners = ~0u,
};

} // namespace UIKit

template<> inline constexpr bool Swift::isOptionSet<UIKit::RectCorner> = true;

namespace UIKit {

using Swift::contains;
using Swift::operator|;

// The platform's rounded-rectangle path: clockwise from the top edge, each named corner a quarter
// ellipse of the radii (each at most half the rectangle's side), the other corners square.
CoreGraphics::Path roundedRectPath(
    const CoreGraphics::Rect& rect, RectCorner corners, CoreGraphics::Size radii);

} // namespace UIKit
