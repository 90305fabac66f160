/*
 * Builds a closed rectangle path whose chosen corners are cubic curves and whose others are plain
 * points.
 */
#include "Platform/UIKit/Drawing/BezierPath.h"

#include <algorithm>

namespace UIKit {

using CoreGraphics::Float;
using CoreGraphics::Point;

CoreGraphics::Path roundedRectPath(
    const CoreGraphics::Rect& input, RectCorner corners, CoreGraphics::Size radii)
{
    // Makes negative sides positive, so the upper limits of the clamps below are not under 0.
    auto rect = input.standardized();
    // In a 100 by 40 rectangle, radii of 30 by 30 become 30 by 20.
    Float rx = std::clamp<Float>(radii.width, 0, rect.size.width / 2);
    Float ry = std::clamp<Float>(radii.height, 0, rect.size.height / 2);
    // The control-point distance of a cubic quarter ellipse.
    constexpr Float kappa = 0.5522847498;
    Float left = rect.minX(), right = rect.maxX(), top = rect.minY(), bottom = rect.maxY();
    // A radius of 0 in either direction makes the corner square.
    auto round = [&](RectCorner corner) { return contains(corners, corner) && rx > 0 && ry > 0; };

    CoreGraphics::Path path;
    // Starts just past a round top-left corner, where that corner's curve ends the outline; with a
    // square one, closing the path draws the left edge.
    path.move({ round(RectCorner::topLeft) ? left + rx : left, top });
    if (round(RectCorner::topRight)) {
        path.addLine({ right - rx, top });
        // With right at 100 and rx 10, the first control point lies at x = 90 + 5.52 = 95.52.
        path.addCurve(
            { right, top + ry }, { right - rx + rx * kappa, top }, { right, top + ry - ry * kappa });
    } else {
        path.addLine({ right, top });
    }
    if (round(RectCorner::bottomRight)) {
        path.addLine({ right, bottom - ry });
        path.addCurve(
            { right - rx, bottom }, { right, bottom - ry + ry * kappa }, { right - rx + rx * kappa, bottom });
    } else {
        path.addLine({ right, bottom });
    }
    if (round(RectCorner::bottomLeft)) {
        path.addLine({ left + rx, bottom });
        path.addCurve(
            { left, bottom - ry }, { left + rx - rx * kappa, bottom }, { left, bottom - ry + ry * kappa });
    } else {
        path.addLine({ left, bottom });
    }
    if (round(RectCorner::topLeft)) {
        path.addLine({ left, top + ry });
        path.addCurve({ left + rx, top }, { left, top + ry - ry * kappa }, { left + rx - rx * kappa, top });
    }
    path.closeSubpath();
    return path;
}

} // namespace UIKit
