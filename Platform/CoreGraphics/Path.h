#pragma once

#include "Platform/CoreGraphics/Rect.h"

#include <algorithm>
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
