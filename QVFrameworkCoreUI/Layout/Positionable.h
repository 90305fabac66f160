#pragma once

#include "Platform/CoreGraphics/Rect.h"
#include "Platform/QuartzCore/Layer.h"
#include "Platform/UIKit/Views/View.h"

#include <concepts>

namespace QVFrameworkCoreUI {

// A layer's centre in the frame vocabulary: the middle of its frame, whatever its anchor point and
// position. Writing one moves the frame (its size kept) so that its middle is the point.
inline CoreGraphics::Point center(const QuartzCore::Layer& layer)
{
    auto frame = layer.frame();
    return { frame.midX(), frame.midY() };
}
inline void setCenter(QuartzCore::Layer& layer, CoreGraphics::Point center)
{
    auto frame = layer.frame();
    layer.setFrame(
        { center.x - frame.width() / 2, center.y - frame.height() / 2, frame.size.width, frame.size.height });
}

// How a type gives its frame geometry to the frame vocabulary: bounds and frame (Sizeable), and a
// centre (Positionable). Views and layers conform; another type conforms by specialising these.
template<class T> struct SizeableConformance;
template<class T> struct PositionableConformance;

template<class T>
requires std::derived_from<T, UIKit::View> || std::derived_from<T, QuartzCore::Layer>
struct SizeableConformance<T> {
    static CoreGraphics::Rect bounds(const T& item) { return item.bounds(); }
    static void setBounds(T& item, const CoreGraphics::Rect& bounds) { item.setBounds(bounds); }
    static CoreGraphics::Rect frame(const T& item) { return item.frame(); }
    static void setFrame(T& item, const CoreGraphics::Rect& frame) { item.setFrame(frame); }
};

// A view's own centre (its layer's position).
template<std::derived_from<UIKit::View> T> struct PositionableConformance<T> {
    static CoreGraphics::Point center(const T& item) { return item.center(); }
    static void setCenter(T& item, CoreGraphics::Point center) { item.setCenter(center); }
};

// A layer's centre is its frame's middle (see center above).
template<std::derived_from<QuartzCore::Layer> T> struct PositionableConformance<T> {
    static CoreGraphics::Point center(const T& item) { return QVFrameworkCoreUI::center(item); }
    static void setCenter(T& item, CoreGraphics::Point center) { QVFrameworkCoreUI::setCenter(item, center); }
};

template<class T>
concept Sizeable = requires(T& item, const T& constItem, const CoreGraphics::Rect& rect)
{
    {
        SizeableConformance<T>::bounds(constItem)
        } -> std::convertible_to<CoreGraphics::Rect>;
    {
        SizeableConformance<T>::frame(constItem)
        } -> std::convertible_to<CoreGraphics::Rect>;
    SizeableConformance<T>::setBounds(item, rect);
    SizeableConformance<T>::setFrame(item, rect);
};

template<class T>
concept Positionable = Sizeable<T> && requires(T& item, const T& constItem, CoreGraphics::Point point)
{
    {
        PositionableConformance<T>::center(constItem)
        } -> std::convertible_to<CoreGraphics::Point>;
    PositionableConformance<T>::setCenter(item, point);
};

} // namespace QVFrameworkCoreUI
