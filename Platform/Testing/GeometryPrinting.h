/*
 * Streams the fields of points, sizes, rectangles and insets as bracketed text, which GoogleTest
 * shows when a comparison fails. The functions are inline so that several test files of one binary
 * can include them.
 */
#pragma once

#include "Platform/CoreGraphics/Rect.h"
#include "Platform/UIKit/Views/DirectionalEdgeInsets.h"
#include "Platform/UIKit/Views/EdgeInsets.h"

#include <ostream>

// Readable failure messages for geometry values (GoogleTest finds PrintTo in the value's namespace).
namespace CoreGraphics {
inline void PrintTo(const Point& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const Size& s, std::ostream* os)
{
    *os << "(" << s.width << " x " << s.height << ")";
}
// Origin first, then size: a 390 by 844 screen at the origin prints as (0, 0, 390, 844).
inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
}
} // namespace CoreGraphics

namespace UIKit {
inline void PrintTo(const EdgeInsets& i, std::ostream* os)
{
    *os << "(top " << i.top << ", left " << i.left << ", bottom " << i.bottom << ", right " << i.right << ")";
}
inline void PrintTo(const DirectionalEdgeInsets& i, std::ostream* os)
{
    *os << "(top " << i.top << ", leading " << i.leading << ", bottom " << i.bottom << ", trailing "
        << i.trailing << ")";
}
} // namespace UIKit
