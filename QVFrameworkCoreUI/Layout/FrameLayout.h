#pragma once

#include "QVFrameworkCoreUI/Layout/Positionable.h"

namespace QVFrameworkCoreUI {

// The frame vocabulary of hand-written layouts: edges, centres and sizes of any Positionable (views
// and layers), resizing that keeps the top-left corner, and placing one item beside another. In
// points, unrounded. The edge writers move the item through its centre without resizing it; width,
// height and size resize it through setWidthHeight; the frame... members write the frame directly.
// Main thread, as every view and layer operation; no checks of their own.

namespace FrameLayoutDetail {
template<class T> CoreGraphics::Rect frame(const T& item)
{
    return SizeableConformance<T>::frame(item);
}
template<class T> CoreGraphics::Rect bounds(const T& item)
{
    return SizeableConformance<T>::bounds(item);
}
template<class T> CoreGraphics::Point center(const T& item)
{
    return PositionableConformance<T>::center(item);
}
template<class T> void setCenter(T& item, CoreGraphics::Point center)
{
    PositionableConformance<T>::setCenter(item, center);
}
} // namespace FrameLayoutDetail

// Readers: the frame's edges, the centre, the bounds' size, the frame's size.
template<Positionable T> CoreGraphics::Float top(const T& item)
{
    return FrameLayoutDetail::frame(item).minY();
}
template<Positionable T> CoreGraphics::Float bottom(const T& item)
{
    return FrameLayoutDetail::frame(item).maxY();
}
template<Positionable T> CoreGraphics::Float left(const T& item)
{
    return FrameLayoutDetail::frame(item).minX();
}
template<Positionable T> CoreGraphics::Float right(const T& item)
{
    return FrameLayoutDetail::frame(item).maxX();
}
template<Positionable T> CoreGraphics::Float horizontalCenter(const T& item)
{
    return FrameLayoutDetail::center(item).x;
}
template<Positionable T> CoreGraphics::Float verticalCenter(const T& item)
{
    return FrameLayoutDetail::center(item).y;
}
template<Positionable T> CoreGraphics::Float width(const T& item)
{
    return FrameLayoutDetail::bounds(item).width();
}
template<Positionable T> CoreGraphics::Float height(const T& item)
{
    return FrameLayoutDetail::bounds(item).height();
}
template<Positionable T> CoreGraphics::Size size(const T& item)
{
    return FrameLayoutDetail::bounds(item).size;
}
template<Positionable T> CoreGraphics::Float frameWidth(const T& item)
{
    return FrameLayoutDetail::frame(item).width();
}
template<Positionable T> CoreGraphics::Float frameHeight(const T& item)
{
    return FrameLayoutDetail::frame(item).height();
}
template<Positionable T> CoreGraphics::Size frameSize(const T& item)
{
    return FrameLayoutDetail::frame(item).size;
}

// The resize every resizing member goes through: the bounds take the new size and the centre moves
// by the change of half the size, so that an untransformed item keeps its top-left corner.
template<Positionable T> void setWidthHeight(T& item, CoreGraphics::Float width, CoreGraphics::Float height)
{
    auto center = FrameLayoutDetail::center(item);
    auto bounds = FrameLayoutDetail::bounds(item);
    CoreGraphics::Float oldWidth = bounds.width();
    CoreGraphics::Float oldHeight = bounds.height();
    SizeableConformance<T>::setBounds(item, { bounds.origin, { width, height } });
    FrameLayoutDetail::setCenter(
        item, { center.x - oldWidth / 2 + width / 2, center.y - oldHeight / 2 + height / 2 });
}

// Edge writers: move the item, keeping its size.
template<Positionable T> void setTop(T& item, CoreGraphics::Float value)
{
    auto center = FrameLayoutDetail::center(item);
    FrameLayoutDetail::setCenter(item, { center.x, value + FrameLayoutDetail::frame(item).height() / 2 });
}
template<Positionable T> void setBottom(T& item, CoreGraphics::Float value)
{
    auto center = FrameLayoutDetail::center(item);
    FrameLayoutDetail::setCenter(item, { center.x, value - FrameLayoutDetail::frame(item).height() / 2 });
}
template<Positionable T> void setLeft(T& item, CoreGraphics::Float value)
{
    auto center = FrameLayoutDetail::center(item);
    FrameLayoutDetail::setCenter(item, { value + FrameLayoutDetail::frame(item).width() / 2, center.y });
}
template<Positionable T> void setRight(T& item, CoreGraphics::Float value)
{
    auto center = FrameLayoutDetail::center(item);
    FrameLayoutDetail::setCenter(item, { value - FrameLayoutDetail::frame(item).width() / 2, center.y });
}
template<Positionable T> void setHorizontalCenter(T& item, CoreGraphics::Float value)
{
    FrameLayoutDetail::setCenter(item, { value, FrameLayoutDetail::center(item).y });
}
template<Positionable T> void setVerticalCenter(T& item, CoreGraphics::Float value)
{
    FrameLayoutDetail::setCenter(item, { FrameLayoutDetail::center(item).x, value });
}

// Size writers: resize through setWidthHeight.
template<Positionable T> void setWidth(T& item, CoreGraphics::Float value)
{
    setWidthHeight(item, value, FrameLayoutDetail::bounds(item).height());
}
template<Positionable T> void setHeight(T& item, CoreGraphics::Float value)
{
    setWidthHeight(item, FrameLayoutDetail::bounds(item).width(), value);
}
template<Positionable T> void setSize(T& item, CoreGraphics::Size value)
{
    setWidthHeight(item, value.width, value.height);
}

// Frame writers: the frame's origin stays.
template<Positionable T> void setFrameWidth(T& item, CoreGraphics::Float value)
{
    auto frame = FrameLayoutDetail::frame(item);
    SizeableConformance<T>::setFrame(item, { frame.origin, { value, frame.height() } });
}
template<Positionable T> void setFrameHeight(T& item, CoreGraphics::Float value)
{
    auto frame = FrameLayoutDetail::frame(item);
    SizeableConformance<T>::setFrame(item, { frame.origin, { frame.width(), value } });
}
template<Positionable T> void setFrameSize(T& item, CoreGraphics::Size value)
{
    SizeableConformance<T>::setFrame(item, { FrameLayoutDetail::frame(item).origin, value });
}

// Two edges at once.
template<Positionable T> void setLeftTop(T& item, CoreGraphics::Float left, CoreGraphics::Float top)
{
    auto frame = FrameLayoutDetail::frame(item);
    FrameLayoutDetail::setCenter(item, { left + frame.width() / 2, top + frame.height() / 2 });
}
template<Positionable T> void setLeftBottom(T& item, CoreGraphics::Float left, CoreGraphics::Float bottom)
{
    auto frame = FrameLayoutDetail::frame(item);
    FrameLayoutDetail::setCenter(item, { left + frame.width() / 2, bottom - frame.height() / 2 });
}
template<Positionable T> void setRightTop(T& item, CoreGraphics::Float right, CoreGraphics::Float top)
{
    auto frame = FrameLayoutDetail::frame(item);
    FrameLayoutDetail::setCenter(item, { right - frame.width() / 2, top + frame.height() / 2 });
}
template<Positionable T> void setRightBottom(T& item, CoreGraphics::Float right, CoreGraphics::Float bottom)
{
    auto frame = FrameLayoutDetail::frame(item);
    FrameLayoutDetail::setCenter(item, { right - frame.width() / 2, bottom - frame.height() / 2 });
}

// An edge and a size: the size first, then the edge with the new frame size.
template<Positionable T> void setTopHeight(T& item, CoreGraphics::Float top, CoreGraphics::Float height)
{
    setHeight(item, height);
    FrameLayoutDetail::setCenter(
        item, { FrameLayoutDetail::center(item).x, top + FrameLayoutDetail::frame(item).height() / 2 });
}
template<Positionable T> void setBottomHeight(T& item, CoreGraphics::Float bottom, CoreGraphics::Float height)
{
    setHeight(item, height);
    FrameLayoutDetail::setCenter(
        item, { FrameLayoutDetail::center(item).x, bottom - FrameLayoutDetail::frame(item).height() / 2 });
}
template<Positionable T> void setLeftWidth(T& item, CoreGraphics::Float left, CoreGraphics::Float width)
{
    setWidth(item, width);
    FrameLayoutDetail::setCenter(
        item, { left + FrameLayoutDetail::frame(item).width() / 2, FrameLayoutDetail::center(item).y });
}
template<Positionable T> void setRightWidth(T& item, CoreGraphics::Float right, CoreGraphics::Float width)
{
    setWidth(item, width);
    FrameLayoutDetail::setCenter(
        item, { right - FrameLayoutDetail::frame(item).width() / 2, FrameLayoutDetail::center(item).y });
}
template<Positionable T> void setTopBottom(T& item, CoreGraphics::Float top, CoreGraphics::Float bottom)
{
    setTopHeight(item, top, bottom - top);
}
template<Positionable T> void setLeftRight(T& item, CoreGraphics::Float left, CoreGraphics::Float right)
{
    setLeftWidth(item, left, right - left);
}
template<Positionable T>
void setLeftTopWidthHeight(T& item, CoreGraphics::Float left, CoreGraphics::Float top,
    CoreGraphics::Float width, CoreGraphics::Float height)
{
    setWidthHeight(item, width, height);
    setLeftTop(item, left, top);
}

// Beside another item of the same coordinate space (siblings): `padding` points from its edge.
template<Positionable T, Positionable U> void putRightOf(T& item, const U& other, CoreGraphics::Float padding)
{
    FrameLayoutDetail::setCenter(item,
        { FrameLayoutDetail::frame(other).maxX() + padding + FrameLayoutDetail::frame(item).width() / 2,
            FrameLayoutDetail::center(item).y });
}
template<Positionable T, Positionable U> void putLeftOf(T& item, const U& other, CoreGraphics::Float padding)
{
    FrameLayoutDetail::setCenter(item,
        { FrameLayoutDetail::frame(other).minX() - padding - FrameLayoutDetail::frame(item).width() / 2,
            FrameLayoutDetail::center(item).y });
}
template<Positionable T, Positionable U> void putBelow(T& item, const U& other, CoreGraphics::Float padding)
{
    FrameLayoutDetail::setCenter(item,
        { FrameLayoutDetail::center(item).x,
            FrameLayoutDetail::frame(other).maxY() + padding + FrameLayoutDetail::frame(item).height() / 2 });
}
template<Positionable T, Positionable U> void putAbove(T& item, const U& other, CoreGraphics::Float padding)
{
    FrameLayoutDetail::setCenter(item,
        { FrameLayoutDetail::center(item).x,
            FrameLayoutDetail::frame(other).minY() - padding - FrameLayoutDetail::frame(item).height() / 2 });
}

// Centred in a container that is the item's parent: half the container's bounds size is a position
// in the container's own space.
template<Positionable T, Positionable U>
void centerIn(T& item, const U& container, CoreGraphics::Float offsetX, CoreGraphics::Float offsetY)
{
    auto bounds = FrameLayoutDetail::bounds(container);
    FrameLayoutDetail::setCenter(item, { bounds.width() / 2 + offsetX, bounds.height() / 2 + offsetY });
}
template<Positionable T, Positionable U>
void centerHorizontal(T& item, const U& container, CoreGraphics::Float offsetX)
{
    FrameLayoutDetail::setCenter(item,
        { FrameLayoutDetail::bounds(container).width() / 2 + offsetX, FrameLayoutDetail::center(item).y });
}
template<Positionable T, Positionable U>
void centerVertical(T& item, const U& container, CoreGraphics::Float offsetY)
{
    FrameLayoutDetail::setCenter(item,
        { FrameLayoutDetail::center(item).x, FrameLayoutDetail::bounds(container).height() / 2 + offsetY });
}

// Views and layers: visible is not hidden.
inline bool isVisible(const UIKit::View& view)
{
    return !view.isHidden();
}
inline void setIsVisible(UIKit::View& view, bool visible)
{
    view.setHidden(!visible);
}
inline bool isVisible(const QuartzCore::Layer& layer)
{
    return !layer.isHidden();
}
inline void setIsVisible(QuartzCore::Layer& layer, bool visible)
{
    layer.setHidden(!visible);
}

} // namespace QVFrameworkCoreUI
