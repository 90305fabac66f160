#pragma once

#include "Platform/CoreGraphics/Rect.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace CoreGraphics {

// A path: subpaths of straight and curved segments, as the platform's paths are, kept as the list
// of elements a renderer walks. A value: copies are independent.
class Path {
public:
    enum class ElementType {
        moveToPoint,
        addLineToPoint,
        addQuadCurveToPoint,
        addCurveToPoint,
        closeSubpath
    };
    // `points` holds 1 point (move, line), 2 (control point, end) or 3 (two control points, end);
    // none for a close.
    struct Element {
        ElementType type;
        std::vector<Point> points;
        bool operator==(const Element&) const = default;
    };

    const std::vector<Element>& elements() const noexcept { return m_elements; }
    bool isEmpty() const noexcept { return m_elements.empty(); }
    // Where the next segment starts; none before the first move.
    std::optional<Point> currentPoint() const noexcept { return m_current; }

    void move(Point to)
    {
        m_elements.push_back({ ElementType::moveToPoint, { to } });
        m_current = m_subpathStart = to;
    }
    // A segment from the current point (from the origin when the path is empty).
    void addLine(Point to)
    {
        startIfNeeded();
        m_elements.push_back({ ElementType::addLineToPoint, { to } });
        m_current = to;
    }
    void addQuadCurve(Point to, Point control)
    {
        startIfNeeded();
        m_elements.push_back({ ElementType::addQuadCurveToPoint, { control, to } });
        m_current = to;
    }
    void addCurve(Point to, Point control1, Point control2)
    {
        startIfNeeded();
        m_elements.push_back({ ElementType::addCurveToPoint, { control1, control2, to } });
        m_current = to;
    }
    void closeSubpath()
    {
        if (!m_current)
            return;
        m_elements.push_back({ ElementType::closeSubpath, {} });
        m_current = m_subpathStart;
    }
    // A closed subpath around the rectangle: its minimum corner, then clockwise on a y-down screen.
    void addRect(const Rect& rect)
    {
        move({ rect.minX(), rect.minY() });
        addLine({ rect.maxX(), rect.minY() });
        addLine({ rect.maxX(), rect.maxY() });
        addLine({ rect.minX(), rect.maxY() });
        closeSubpath();
    }

    // A circular arc from angle `start` to `end` (radians, measured from the x axis towards the y axis,
    // so on a y-down screen `clockwise` means growing angles), as cubic curves of at most a quarter
    // turn each; a line to its start point first when the path has a current point, else a move.
    void addArc(Point center, Float radius, Float start, Float end, bool clockwise)
    {
        constexpr Float turn = 6.283185307179586;
        Float sweep = end - start;
        if (clockwise && sweep < 0)
            sweep = std::fmod(sweep, turn) + turn;
        else if (!clockwise && sweep > 0)
            sweep = std::fmod(sweep, turn) - turn;
        addArcSweep(center, radius, start, sweep);
    }
    // The platform's tangent arc: a line from the current point towards `tangent1`, ending where a
    // circle of `radius` touching both the lines (current point, tangent1) and (tangent1, tangent2)
    // starts, then the shorter arc of that circle to where it touches the second line. A line to
    // `tangent1` when the three points lie on a line or the radius is 0.
    void addArcToPoint(Point tangent1, Point tangent2, Float radius)
    {
        startIfNeeded();
        Point p0 = *m_current;
        Float ax = p0.x - tangent1.x, ay = p0.y - tangent1.y;
        Float bx = tangent2.x - tangent1.x, by = tangent2.y - tangent1.y;
        Float la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        Float cross = ax * by - ay * bx;
        if (radius <= 0 || la == 0 || lb == 0 || std::fabs(cross) < 1e-12 * la * lb) {
            addLine(tangent1);
            return;
        }
        ax /= la, ay /= la, bx /= lb, by /= lb;
        Float angle = std::acos(std::clamp<Float>(ax * bx + ay * by, -1, 1));
        Float distance = radius / std::tan(angle / 2);
        Point t1 { tangent1.x + ax * distance, tangent1.y + ay * distance };
        Point t2 { tangent1.x + bx * distance, tangent1.y + by * distance };
        Float mx = ax + bx, my = ay + by, lm = std::hypot(mx, my);
        Float toCenter = radius / std::sin(angle / 2);
        Point center { tangent1.x + mx / lm * toCenter, tangent1.y + my / lm * toCenter };
        Float a1 = std::atan2(t1.y - center.y, t1.x - center.x);
        Float a2 = std::atan2(t2.y - center.y, t2.x - center.x);
        Float sweep = std::remainder(a2 - a1, Float(6.283185307179586));
        addArcSweep(center, radius, a1, sweep);
    }

    // The smallest rectangle that holds every point of the elements, control points included; the
    // null rectangle's stand-in, zero, for an empty path.
    Rect boundingBox() const
    {
        bool first = true;
        Float left = 0, top = 0, right = 0, bottom = 0;
        for (const auto& element : m_elements) {
            for (const auto& p : element.points) {
                left = first ? p.x : std::min(left, p.x);
                right = first ? p.x : std::max(right, p.x);
                top = first ? p.y : std::min(top, p.y);
                bottom = first ? p.y : std::max(bottom, p.y);
                first = false;
            }
        }
        return { left, top, right - left, bottom - top };
    }

    bool operator==(const Path& other) const { return m_elements == other.m_elements; }

private:
    void addArcSweep(Point center, Float radius, Float start, Float sweep)
    {
        Point first { center.x + radius * std::cos(start), center.y + radius * std::sin(start) };
        if (m_current)
            addLine(first);
        else
            move(first);
        int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 1.5707963267948966 - 1e-9)));
        Float step = sweep / pieces;
        Float k = Float(4) / 3 * std::tan(step / 4) * radius;
        Float a = start;
        for (int i = 0; i < pieces; ++i) {
            Float b = a + step;
            Point p0 { center.x + radius * std::cos(a), center.y + radius * std::sin(a) };
            Point p1 { center.x + radius * std::cos(b), center.y + radius * std::sin(b) };
            addCurve(p1, { p0.x - k * std::sin(a), p0.y + k * std::cos(a) },
                { p1.x + k * std::sin(b), p1.y - k * std::cos(b) });
            a = b;
        }
    }
    void startIfNeeded()
    {
        if (!m_current)
            move(Point::zero());
    }

    std::vector<Element> m_elements;
    std::optional<Point> m_current;
    Point m_subpathStart;
};

} // namespace CoreGraphics
