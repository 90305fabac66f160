#include "QVFrameworkCoreUI/Layout/CALayerTools.h"

#include "Platform/Dispatch/MainActorCheck.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace QVFrameworkCoreUI {

using CoreGraphics::Rect;
using QuartzCore::Layer;
using UIKit::View;

namespace {

// The file text the run-time entries report a thread violation under.
constexpr std::string_view fileText = "QVFrameworkCoreUI/CALayer+Tools";

void check(std::int64_t line = __builtin_LINE())
{
    Dispatch::MainActor::checkIsolated(fileText, line);
}

// Whole points, halves away from zero.
Float rounded(Float value)
{
    return std::round(value);
}

struct FrameParts {
    std::optional<Float> x, y, width, height;
};

// Writes the frame back with only the given parts replaced.
void replace(Layer& layer, const FrameParts& parts)
{
    Rect frame = layer.frame();
    layer.setFrame({ parts.x.value_or(frame.origin.x), parts.y.value_or(frame.origin.y),
        parts.width.value_or(frame.size.width), parts.height.value_or(frame.size.height) });
}

Float boundsWidth(const View& view)
{
    return view.bounds().width();
}
Float boundsHeight(const View& view)
{
    return view.bounds().height();
}

} // namespace

namespace LayerPlacement {

Float top(const Layer& layer)
{
    return layer.frame().origin.y;
}
Float bottom(const Layer& layer)
{
    return layer.frame().origin.y + layer.bounds().height();
}
Float left(const Layer& layer)
{
    return layer.frame().origin.x;
}
Float right(const Layer& layer)
{
    return layer.frame().origin.x + layer.bounds().width();
}
Float width(const Layer& layer)
{
    return layer.bounds().width();
}
Float height(const Layer& layer)
{
    return layer.bounds().height();
}
Float middle(const Layer& layer)
{
    return layer.frame().origin.y + layer.bounds().height() / 2;
}

void setWidth(Layer& layer, Float width)
{
    replace(layer, { .width = width });
}
void setHeight(Layer& layer, Float height)
{
    replace(layer, { .height = height });
}
void setWidthHeight(Layer& layer, Float width, Float height)
{
    replace(layer, { .width = width, .height = height });
}
void setTop(Layer& layer, Float top)
{
    replace(layer, { .y = top });
}
void setBottom(Layer& layer, Float bottom)
{
    replace(layer, { .y = bottom - layer.frame().size.height });
}
void setLeft(Layer& layer, Float left)
{
    replace(layer, { .x = left });
}
void setRight(Layer& layer, Float right)
{
    replace(layer, { .x = right - layer.frame().size.width });
}
void setLeftTop(Layer& layer, Float left, Float top)
{
    replace(layer, { .x = left, .y = top });
}
void setLeftWidth(Layer& layer, Float left, Float width)
{
    replace(layer, { .x = left, .width = width });
}
void setLeftTopWidthHeight(Layer& layer, Float left, Float top, Float width, Float height)
{
    layer.setFrame({ left, top, width, height });
}

void alignRight(Layer& layer, const View& view, Float padding)
{
    replace(layer, { .x = boundsWidth(view) - layer.frame().size.width - padding });
}
void alignRight(Layer& layer, const View& view)
{
    alignRight(layer, view, 0);
}
void alignBottom(Layer& layer, const View& view, Float padding)
{
    replace(layer, { .y = boundsHeight(view) - layer.frame().size.height - padding });
}
void alignBottom(Layer& layer, const View& view)
{
    alignBottom(layer, view, 0);
}
void alignCenter(Layer& layer, const View& view)
{
    replace(layer, { .x = rounded((boundsWidth(view) - layer.frame().size.width) / 2) });
}
void alignMiddle(Layer& layer, const View& view, Float padding)
{
    replace(layer, { .y = rounded((boundsHeight(view) - layer.frame().size.height) / 2) + padding });
}
void alignMiddle(Layer& layer, const View& view)
{
    alignMiddle(layer, view, 0);
}

void putNextTo(Layer& layer, const View& view, Float padding)
{
    replace(layer, { .x = view.frame().origin.x + boundsWidth(view) + padding });
}
void putNextTo(Layer& layer, const View& view)
{
    putNextTo(layer, view, 0);
}
void putLeftOf(Layer& layer, const View& view, Float padding)
{
    replace(layer, { .x = view.frame().origin.x - layer.bounds().width() - padding });
}
void putLeftOf(Layer& layer, const View& view)
{
    putLeftOf(layer, view, 0);
}
void putBelow(Layer& layer, const View& view, Float padding)
{
    replace(layer, { .y = view.frame().origin.y + boundsHeight(view) + padding });
}
void putBelow(Layer& layer, const View& view)
{
    putBelow(layer, view, 0);
}
void putAbove(Layer& layer, const View& view, Float padding)
{
    replace(layer, { .y = view.frame().origin.y - layer.bounds().height() - padding });
}
void putAbove(Layer& layer, const View& view)
{
    putAbove(layer, view, 0);
}
void putRelativelyNextTo(Layer& layer, const View& view, Float padding)
{
    auto origin = view.frame().origin;
    replace(layer, { .x = origin.x + boundsWidth(view) + padding, .y = origin.y });
}
void putRelativelyNextTo(Layer& layer, const View& view)
{
    putRelativelyNextTo(layer, view, 0);
}
void putRelativelyLeftOf(Layer& layer, const View& view, Float padding)
{
    auto origin = view.frame().origin;
    replace(layer, { .x = origin.x - layer.bounds().width() - padding, .y = origin.y });
}
void putRelativelyLeftOf(Layer& layer, const View& view)
{
    putRelativelyLeftOf(layer, view, 0);
}
void putRelativelyBelow(Layer& layer, const View& view, Float padding)
{
    auto origin = view.frame().origin;
    replace(layer, { .x = origin.x, .y = origin.y + boundsHeight(view) + padding });
}
void putRelativelyBelow(Layer& layer, const View& view)
{
    putRelativelyBelow(layer, view, 0);
}
void putRelativelyAbove(Layer& layer, const View& view, Float padding)
{
    auto origin = view.frame().origin;
    replace(layer, { .x = origin.x, .y = origin.y - layer.bounds().height() - padding });
}
void putRelativelyAbove(Layer& layer, const View& view)
{
    putRelativelyAbove(layer, view, 0);
}

void centerIn(Layer& layer, const View& view)
{
    auto size = layer.frame().size;
    replace(layer,
        { .x = rounded((boundsWidth(view) - size.width) / 2),
            .y = rounded((boundsHeight(view) - size.height) / 2) });
}
void centerHorizontal(Layer& layer, const View& view)
{
    alignCenter(layer, view);
}
void centerVertical(Layer& layer, const View& view)
{
    replace(layer, { .y = rounded((boundsHeight(view) - layer.frame().size.height) / 2) });
}
void fillRemainingWidth(Layer& layer, const View& view, const ViewList& views)
{
    Float remaining = boundsWidth(view);
    for (const auto& listed : views)
        remaining -= listed ? boundsWidth(*listed) : 0;
    replace(layer, { .width = std::max<Float>(0, remaining) });
}
void fillRemainingHeight(Layer& layer, const View& view, const ViewList& views)
{
    Float remaining = boundsHeight(view);
    for (const auto& listed : views)
        remaining -= listed ? boundsHeight(*listed) : 0;
    replace(layer, { .height = std::max<Float>(0, remaining) });
}
void fill(Layer& layer, const View& view, Float padding)
{
    layer.setFrame({ padding, padding, boundsWidth(view) - 2 * padding, boundsHeight(view) - 2 * padding });
}
void fill(Layer& layer, const View& view, Float paddingLeft, Float paddingRight, Float paddingTop,
    Float paddingBottom)
{
    layer.setFrame({ paddingLeft, paddingTop, boundsWidth(view) - paddingLeft - paddingRight,
        boundsHeight(view) - paddingTop - paddingBottom });
}

void makePadding(Layer& layer, Float padding)
{
    makePadding(layer, padding, padding, padding, padding);
}
void makePadding(Layer& layer, Float paddingLeft, Float paddingRight, Float paddingTop, Float paddingBottom)
{
    Rect frame = layer.frame();
    layer.setFrame({ frame.origin.x + paddingLeft, frame.origin.y + paddingTop,
        frame.size.width - paddingLeft - paddingRight, frame.size.height - paddingTop - paddingBottom });
}

void putVerticalBetween(Layer& layer, const View& belowView, Float belowViewPadding, const View& aboveView,
    Float aboveViewPadding)
{
    Float top = belowView.frame().maxY() + belowViewPadding;
    setTop(layer, top);
    setHeight(layer, aboveView.frame().minY() - aboveViewPadding - top);
}
void putVerticalBetween(Layer& layer, const View& belowView, const View& aboveView)
{
    putVerticalBetween(layer, belowView, 0, aboveView, 0);
}

} // namespace LayerPlacement

// The bodies every layer answers with. The composed forms go through the run-time entries.

Float LayerTools::qvTop(const Layer& self) const
{
    return LayerPlacement::top(self);
}
Float LayerTools::qvBottom(const Layer& self) const
{
    return LayerPlacement::bottom(self);
}
Float LayerTools::qvLeft(const Layer& self) const
{
    return LayerPlacement::left(self);
}
Float LayerTools::qvRight(const Layer& self) const
{
    return LayerPlacement::right(self);
}
Float LayerTools::qvWidth(const Layer& self) const
{
    return LayerPlacement::width(self);
}
Float LayerTools::qvHeight(const Layer& self) const
{
    return LayerPlacement::height(self);
}
Float LayerTools::qvMiddle(const Layer& self) const
{
    return LayerPlacement::middle(self);
}

void LayerTools::qvSetWidth(Layer& self, Float width) const
{
    LayerPlacement::setWidth(self, width);
}
void LayerTools::qvSetHeight(Layer& self, Float height) const
{
    LayerPlacement::setHeight(self, height);
}
void LayerTools::qvSetWidthHeight(Layer& self, Float width, Float height) const
{
    LayerPlacement::setWidthHeight(self, width, height);
}
void LayerTools::qvSetTop(Layer& self, Float top) const
{
    LayerPlacement::setTop(self, top);
}
void LayerTools::qvSetBottom(Layer& self, Float bottom) const
{
    LayerPlacement::setBottom(self, bottom);
}
void LayerTools::qvSetLeft(Layer& self, Float left) const
{
    LayerPlacement::setLeft(self, left);
}
void LayerTools::qvSetRight(Layer& self, Float right) const
{
    LayerPlacement::setRight(self, right);
}
void LayerTools::qvSetLeftTop(Layer& self, Float left, Float top) const
{
    LayerPlacement::setLeftTop(self, left, top);
}
void LayerTools::qvSetLeftWidth(Layer& self, Float left, Float width) const
{
    LayerPlacement::setLeftWidth(self, left, width);
}
void LayerTools::qvSetLeftTopWidthHeight(Layer& self, Float left, Float top, Float width, Float height) const
{
    LayerPlacement::setLeftTopWidthHeight(self, left, top, width, height);
}

void LayerTools::qvAlignRight(Layer& self, const View& view, Float padding) const
{
    LayerPlacement::alignRight(self, view, padding);
}
void LayerTools::qvAlignRight(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvAlignRight(self, view, 0);
}
void LayerTools::qvAlignBottom(Layer& self, const View& view, Float padding) const
{
    LayerPlacement::alignBottom(self, view, padding);
}
void LayerTools::qvAlignBottom(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvAlignBottom(self, view, 0);
}
void LayerTools::qvAlignCenter(Layer& self, const View& view) const
{
    LayerPlacement::alignCenter(self, view);
}
void LayerTools::qvAlignMiddle(Layer& self, const View& view, Float padding) const
{
    LayerPlacement::alignMiddle(self, view, padding);
}
void LayerTools::qvAlignMiddle(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvAlignMiddle(self, view, 0);
}

void LayerTools::qvPutNextTo(Layer& self, const View& view, Float padding) const
{
    LayerPlacement::putNextTo(self, view, padding);
}
void LayerTools::qvPutNextTo(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvPutNextTo(self, view, 0);
}
void LayerTools::qvPutLeftOf(Layer& self, const View& view, Float padding) const
{
    LayerPlacement::putLeftOf(self, view, padding);
}
void LayerTools::qvPutLeftOf(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvPutLeftOf(self, view, 0);
}
void LayerTools::qvPutBelow(Layer& self, const View& view, Float padding) const
{
    LayerPlacement::putBelow(self, view, padding);
}
void LayerTools::qvPutBelow(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvPutBelow(self, view, 0);
}
void LayerTools::qvPutAbove(Layer& self, const View& view, Float padding) const
{
    LayerPlacement::putAbove(self, view, padding);
}
void LayerTools::qvPutAbove(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvPutAbove(self, view, 0);
}
void LayerTools::qvPutRelativelyNextTo(Layer& self, const View& view, Float padding) const
{
    LayerPlacement::putRelativelyNextTo(self, view, padding);
}
void LayerTools::qvPutRelativelyNextTo(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvPutRelativelyNextTo(self, view, 0);
}
void LayerTools::qvPutRelativelyLeftOf(Layer& self, const View& view, Float padding) const
{
    LayerPlacement::putRelativelyLeftOf(self, view, padding);
}
void LayerTools::qvPutRelativelyLeftOf(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvPutRelativelyLeftOf(self, view, 0);
}
void LayerTools::qvPutRelativelyBelow(Layer& self, const View& view, Float padding) const
{
    LayerPlacement::putRelativelyBelow(self, view, padding);
}
void LayerTools::qvPutRelativelyBelow(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvPutRelativelyBelow(self, view, 0);
}
void LayerTools::qvPutRelativelyAbove(Layer& self, const View& view, Float padding) const
{
    LayerPlacement::putRelativelyAbove(self, view, padding);
}
void LayerTools::qvPutRelativelyAbove(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvPutRelativelyAbove(self, view, 0);
}

void LayerTools::qvCenterInView(Layer& self, const View& view) const
{
    LayerPlacement::centerIn(self, view);
}
void LayerTools::qvCenterHorizontalInView(Layer& self, const View& view) const
{
    LayerPlacement::centerHorizontal(self, view);
}
void LayerTools::qvCenterVerticalInView(Layer& self, const View& view) const
{
    LayerPlacement::centerVertical(self, view);
}
void LayerTools::qvFillRemainingWidthInView(Layer& self, const View& view, const ViewList& views) const
{
    for (std::size_t i = 0; i < views.size(); ++i)
        check(); // each listed view's width is a main-thread read
    LayerPlacement::fillRemainingWidth(self, view, views);
}
void LayerTools::qvFillRemainingHeightInView(Layer& self, const View& view, const ViewList& views) const
{
    for (std::size_t i = 0; i < views.size(); ++i)
        check();
    LayerPlacement::fillRemainingHeight(self, view, views);
}
void LayerTools::qvFillInView(Layer& self, const View& view, Float padding) const
{
    LayerPlacement::fill(self, view, padding);
}
void LayerTools::qvFillInView(Layer& self, const View& view, Float paddingLeft, Float paddingRight,
    Float paddingTop, Float paddingBottom) const
{
    LayerPlacement::fill(self, view, paddingLeft, paddingRight, paddingTop, paddingBottom);
}

void LayerTools::qvMakePadding(Layer& self, Float padding) const
{
    LayerPlacement::makePadding(self, padding);
}
void LayerTools::qvMakePaddingLeft(
    Layer& self, Float paddingLeft, Float paddingRight, Float paddingTop, Float paddingBottom) const
{
    LayerPlacement::makePadding(self, paddingLeft, paddingRight, paddingTop, paddingBottom);
}

void LayerTools::qvPutVerticalBetweenView(Layer& self, const View& belowView, Float belowViewPadding,
    const View& aboveView, Float aboveViewPadding) const
{
    Float top = belowView.frame().maxY() + belowViewPadding;
    QVFrameworkCoreUI::qvSetTop(self, top);
    QVFrameworkCoreUI::qvSetHeight(self, aboveView.frame().minY() - aboveViewPadding - top);
}
void LayerTools::qvPutVerticalBetweenView(Layer& self, const View& belowView, const View& aboveView) const
{
    QVFrameworkCoreUI::qvPutVerticalBetweenView(self, belowView, 0, aboveView, 0);
}

const LayerTools& LayerTools::of(const Layer& layer)
{
    static const LayerTools plain;
    if (const auto* own = dynamic_cast<const LayerTools*>(&layer))
        return *own;
    return plain;
}

// The run-time entries: check, then dispatch to the layer's forms.

Float qvTop(const QuartzCore::Layer& layer)
{
    check();
    return LayerTools::of(layer).qvTop(layer);
}

Float qvBottom(const QuartzCore::Layer& layer)
{
    check();
    return LayerTools::of(layer).qvBottom(layer);
}

Float qvLeft(const QuartzCore::Layer& layer)
{
    check();
    return LayerTools::of(layer).qvLeft(layer);
}

Float qvRight(const QuartzCore::Layer& layer)
{
    check();
    return LayerTools::of(layer).qvRight(layer);
}

Float qvWidth(const QuartzCore::Layer& layer)
{
    check();
    return LayerTools::of(layer).qvWidth(layer);
}

Float qvHeight(const QuartzCore::Layer& layer)
{
    check();
    return LayerTools::of(layer).qvHeight(layer);
}

Float qvMiddle(const QuartzCore::Layer& layer)
{
    check();
    return LayerTools::of(layer).qvMiddle(layer);
}

void qvSetWidth(QuartzCore::Layer& layer, Float width)
{
    check();
    LayerTools::of(layer).qvSetWidth(layer, width);
}

void qvSetHeight(QuartzCore::Layer& layer, Float height)
{
    check();
    LayerTools::of(layer).qvSetHeight(layer, height);
}

void qvSetWidthHeight(QuartzCore::Layer& layer, Float width, Float height)
{
    check();
    LayerTools::of(layer).qvSetWidthHeight(layer, width, height);
}

void qvSetTop(QuartzCore::Layer& layer, Float top)
{
    check();
    LayerTools::of(layer).qvSetTop(layer, top);
}

void qvSetBottom(QuartzCore::Layer& layer, Float bottom)
{
    check();
    LayerTools::of(layer).qvSetBottom(layer, bottom);
}

void qvSetLeft(QuartzCore::Layer& layer, Float left)
{
    check();
    LayerTools::of(layer).qvSetLeft(layer, left);
}

void qvSetRight(QuartzCore::Layer& layer, Float right)
{
    check();
    LayerTools::of(layer).qvSetRight(layer, right);
}

void qvSetLeftTop(QuartzCore::Layer& layer, Float left, Float top)
{
    check();
    LayerTools::of(layer).qvSetLeftTop(layer, left, top);
}

void qvSetLeftWidth(QuartzCore::Layer& layer, Float left, Float width)
{
    check();
    LayerTools::of(layer).qvSetLeftWidth(layer, left, width);
}

void qvSetLeftTopWidthHeight(QuartzCore::Layer& layer, Float left, Float top, Float width, Float height)
{
    check();
    LayerTools::of(layer).qvSetLeftTopWidthHeight(layer, left, top, width, height);
}

void qvAlignRight(QuartzCore::Layer& layer, const UIKit::View& view, Float padding)
{
    check();
    LayerTools::of(layer).qvAlignRight(layer, view, padding);
}

void qvAlignRight(QuartzCore::Layer& layer, const UIKit::View& view)
{
    check();
    LayerTools::of(layer).qvAlignRight(layer, view);
}

void qvAlignBottom(QuartzCore::Layer& layer, const UIKit::View& view, Float padding)
{
    check();
    LayerTools::of(layer).qvAlignBottom(layer, view, padding);
}

void qvAlignBottom(QuartzCore::Layer& layer, const UIKit::View& view)
{
    check();
    LayerTools::of(layer).qvAlignBottom(layer, view);
}

void qvAlignCenter(QuartzCore::Layer& layer, const UIKit::View& view)
{
    check();
    LayerTools::of(layer).qvAlignCenter(layer, view);
}

void qvAlignMiddle(QuartzCore::Layer& layer, const UIKit::View& view, Float padding)
{
    check();
    LayerTools::of(layer).qvAlignMiddle(layer, view, padding);
}

void qvAlignMiddle(QuartzCore::Layer& layer, const UIKit::View& view)
{
    check();
    LayerTools::of(layer).qvAlignMiddle(layer, view);
}

void qvPutNextTo(QuartzCore::Layer& layer, const UIKit::View& view, Float padding)
{
    check();
    LayerTools::of(layer).qvPutNextTo(layer, view, padding);
}

void qvPutNextTo(QuartzCore::Layer& layer, const UIKit::View& view)
{
    check();
    LayerTools::of(layer).qvPutNextTo(layer, view);
}

void qvPutLeftOf(QuartzCore::Layer& layer, const UIKit::View& view, Float padding)
{
    check();
    LayerTools::of(layer).qvPutLeftOf(layer, view, padding);
}

void qvPutLeftOf(QuartzCore::Layer& layer, const UIKit::View& view)
{
    check();
    LayerTools::of(layer).qvPutLeftOf(layer, view);
}

void qvPutBelow(QuartzCore::Layer& layer, const UIKit::View& view, Float padding)
{
    check();
    LayerTools::of(layer).qvPutBelow(layer, view, padding);
}

void qvPutBelow(QuartzCore::Layer& layer, const UIKit::View& view)
{
    check();
    LayerTools::of(layer).qvPutBelow(layer, view);
}

void qvPutAbove(QuartzCore::Layer& layer, const UIKit::View& view, Float padding)
{
    check();
    LayerTools::of(layer).qvPutAbove(layer, view, padding);
}

void qvPutAbove(QuartzCore::Layer& layer, const UIKit::View& view)
{
    check();
    LayerTools::of(layer).qvPutAbove(layer, view);
}

void qvPutRelativelyNextTo(QuartzCore::Layer& layer, const UIKit::View& view, Float padding)
{
    check();
    LayerTools::of(layer).qvPutRelativelyNextTo(layer, view, padding);
}

void qvPutRelativelyNextTo(QuartzCore::Layer& layer, const UIKit::View& view)
{
    check();
    LayerTools::of(layer).qvPutRelativelyNextTo(layer, view);
}

void qvPutRelativelyLeftOf(QuartzCore::Layer& layer, const UIKit::View& view, Float padding)
{
    check();
    LayerTools::of(layer).qvPutRelativelyLeftOf(layer, view, padding);
}

void qvPutRelativelyLeftOf(QuartzCore::Layer& layer, const UIKit::View& view)
{
    check();
    LayerTools::of(layer).qvPutRelativelyLeftOf(layer, view);
}

void qvPutRelativelyBelow(QuartzCore::Layer& layer, const UIKit::View& view, Float padding)
{
    check();
    LayerTools::of(layer).qvPutRelativelyBelow(layer, view, padding);
}

void qvPutRelativelyBelow(QuartzCore::Layer& layer, const UIKit::View& view)
{
    check();
    LayerTools::of(layer).qvPutRelativelyBelow(layer, view);
}

void qvPutRelativelyAbove(QuartzCore::Layer& layer, const UIKit::View& view, Float padding)
{
    check();
    LayerTools::of(layer).qvPutRelativelyAbove(layer, view, padding);
}

void qvPutRelativelyAbove(QuartzCore::Layer& layer, const UIKit::View& view)
{
    check();
    LayerTools::of(layer).qvPutRelativelyAbove(layer, view);
}

void qvCenterInView(QuartzCore::Layer& layer, const UIKit::View& view)
{
    check();
    LayerTools::of(layer).qvCenterInView(layer, view);
}

void qvCenterHorizontalInView(QuartzCore::Layer& layer, const UIKit::View& view)
{
    check();
    LayerTools::of(layer).qvCenterHorizontalInView(layer, view);
}

void qvCenterVerticalInView(QuartzCore::Layer& layer, const UIKit::View& view)
{
    check();
    LayerTools::of(layer).qvCenterVerticalInView(layer, view);
}

void qvFillRemainingWidthInView(QuartzCore::Layer& layer, const UIKit::View& view, const ViewList& views)
{
    check();
    LayerTools::of(layer).qvFillRemainingWidthInView(layer, view, views);
}

void qvFillRemainingHeightInView(QuartzCore::Layer& layer, const UIKit::View& view, const ViewList& views)
{
    check();
    LayerTools::of(layer).qvFillRemainingHeightInView(layer, view, views);
}

void qvFillInView(QuartzCore::Layer& layer, const UIKit::View& view, Float padding)
{
    check();
    LayerTools::of(layer).qvFillInView(layer, view, padding);
}

void qvFillInView(QuartzCore::Layer& layer, const UIKit::View& view, Float paddingLeft, Float paddingRight,
    Float paddingTop, Float paddingBottom)
{
    check();
    LayerTools::of(layer).qvFillInView(layer, view, paddingLeft, paddingRight, paddingTop, paddingBottom);
}

void qvMakePadding(QuartzCore::Layer& layer, Float padding)
{
    check();
    LayerTools::of(layer).qvMakePadding(layer, padding);
}

void qvMakePaddingLeft(
    QuartzCore::Layer& layer, Float paddingLeft, Float paddingRight, Float paddingTop, Float paddingBottom)
{
    check();
    LayerTools::of(layer).qvMakePaddingLeft(layer, paddingLeft, paddingRight, paddingTop, paddingBottom);
}

void qvPutVerticalBetweenView(QuartzCore::Layer& layer, const UIKit::View& belowView, Float belowViewPadding,
    const UIKit::View& aboveView, Float aboveViewPadding)
{
    check();
    LayerTools::of(layer).qvPutVerticalBetweenView(
        layer, belowView, belowViewPadding, aboveView, aboveViewPadding);
}

void qvPutVerticalBetweenView(
    QuartzCore::Layer& layer, const UIKit::View& belowView, const UIKit::View& aboveView)
{
    check();
    LayerTools::of(layer).qvPutVerticalBetweenView(layer, belowView, aboveView);
}

} // namespace QVFrameworkCoreUI
