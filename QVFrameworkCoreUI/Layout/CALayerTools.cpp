/*
 * Computes positions and sizes for a layer, either from plain numbers or relative to a view, and
 * writes them back through the layer's frame. A call enters through a free function, which checks
 * for the main thread, asks `LayerTools::of` which object answers for this layer, and hands the
 * layer to that object's method. Most methods then work out one or two coordinates and let
 * `replace` keep the rest of the frame. Methods composed of others usually go back out through the
 * free functions, so the check and the choice of object happen again for the inner step.
 */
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

// The default argument is evaluated where `check()` is called, so the reported line is that of the
// calling entry and not of this helper. Call it without an argument to keep that.
void check(std::int64_t line = __builtin_LINE())
{
    Dispatch::MainActor::checkIsolated(fileText, line);
}

// Whole points, halves away from zero.
Float rounded(Float value)
{
    return std::round(value);
}

// An empty optional means "keep the current value", which leaves zero usable as a real coordinate
// or size. Designated initializers must follow the declaration order, so reordering these members
// breaks callers that name two of them.
struct FrameParts {
    std::optional<Float> x {}, y {}, width {}, height {};
};

// Writes the frame back with only the given parts replaced.
void replace(Layer& layer, const FrameParts& parts)
{
    // The frame is read once and written once, so a change of several parts reaches the layer as a
    // single `setFrame`. Callers that derive a part from the old frame have done so before this
    // read, as arguments are evaluated first.
    Rect frame = layer.frame();
    layer.setFrame({ parts.x.value_or(frame.origin.x), parts.y.value_or(frame.origin.y),
        parts.width.value_or(frame.size.width), parts.height.value_or(frame.size.height) });
}

// The view helpers take the size from the bounds, while the methods below take a view's position
// from its frame.
Float boundsWidth(const View& view)
{
    return view.bounds().width();
}
Float boundsHeight(const View& view)
{
    return view.bounds().height();
}

} // namespace

// The bodies every layer answers with. The composed forms go through the run-time entries.

Float LayerTools::qvTop(const Layer& self) const
{
    return self.frame().origin.y;
}
// The far edge is the frame's origin plus the bounds' height, so it combines two properties of the
// layer. `qvRight` does the same across.
Float LayerTools::qvBottom(const Layer& self) const
{
    return self.frame().origin.y + self.bounds().height();
}
Float LayerTools::qvLeft(const Layer& self) const
{
    return self.frame().origin.x;
}
Float LayerTools::qvRight(const Layer& self) const
{
    return self.frame().origin.x + self.bounds().width();
}
Float LayerTools::qvWidth(const Layer& self) const
{
    return self.bounds().width();
}
Float LayerTools::qvHeight(const Layer& self) const
{
    return self.bounds().height();
}
// Gives the vertical centre without rounding: a top of 10 and a height of 25 give 22.5.
Float LayerTools::qvMiddle(const Layer& self) const
{
    return self.frame().origin.y + self.bounds().height() / 2;
}

// The origin stays put, so a new width moves the right edge and a new height moves the bottom one.
void LayerTools::qvSetWidth(Layer& self, Float width) const
{
    replace(self, { .width = width });
}
void LayerTools::qvSetHeight(Layer& self, Float height) const
{
    replace(self, { .height = height });
}
void LayerTools::qvSetWidthHeight(Layer& self, Float width, Float height) const
{
    replace(self, { .width = width, .height = height });
}
void LayerTools::qvSetTop(Layer& self, Float top) const
{
    replace(self, { .y = top });
}
// Moves the layer without resizing it. With a frame height of 20, a bottom of 100 gives a top of
// 80.
void LayerTools::qvSetBottom(Layer& self, Float bottom) const
{
    replace(self, { .y = bottom - self.frame().size.height });
}
void LayerTools::qvSetLeft(Layer& self, Float left) const
{
    replace(self, { .x = left });
}
// The left edge is derived from the current frame width, so when both width and right edge are to
// change, set the width first.
void LayerTools::qvSetRight(Layer& self, Float right) const
{
    replace(self, { .x = right - self.frame().size.width });
}
void LayerTools::qvSetLeftTop(Layer& self, Float left, Float top) const
{
    replace(self, { .x = left, .y = top });
}
void LayerTools::qvSetLeftWidth(Layer& self, Float left, Float width) const
{
    replace(self, { .x = left, .width = width });
}
// All four parts are given, so the old frame is not read and `replace` is not needed.
void LayerTools::qvSetLeftTopWidthHeight(Layer& self, Float left, Float top, Float width, Float height) const
{
    self.setFrame({ left, top, width, height });
}

// Measures from the view's bounds size alone and ignores where the view itself lies, so the result
// suits a layer placed inside that view. A view 320 wide, a layer 100 wide and a padding of 10
// give a left edge of 210.
void LayerTools::qvAlignRight(Layer& self, const View& view, Float padding) const
{
    replace(self, { .x = boundsWidth(view) - self.frame().size.width - padding });
}
void LayerTools::qvAlignRight(Layer& self, const View& view) const
{
    // The namespace qualifier is required, because inside the class the member name hides the free
    // function. Going through that function means a layer with its own padded form gets it here
    // too. The other short forms with zero padding work the same way.
    QVFrameworkCoreUI::qvAlignRight(self, view, 0);
}
void LayerTools::qvAlignBottom(Layer& self, const View& view, Float padding) const
{
    replace(self, { .y = boundsHeight(view) - self.frame().size.height - padding });
}
void LayerTools::qvAlignBottom(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvAlignBottom(self, view, 0);
}
// Only the horizontal position changes. Rounding puts the left edge on a whole point: a view 101
// wide and a layer 50 wide give 25.5, which becomes 26.
void LayerTools::qvAlignCenter(Layer& self, const View& view) const
{
    replace(self, { .x = rounded((boundsWidth(view) - self.frame().size.width) / 2) });
}
void LayerTools::qvAlignMiddle(Layer& self, const View& view, Float padding) const
{
    // Padding is added after rounding, so a fractional padding survives: a rounded 26 with a
    // padding of 0.5 gives 26.5. Positive padding shifts the layer down from the middle.
    replace(self, { .y = rounded((boundsHeight(view) - self.frame().size.height) / 2) + padding });
}
void LayerTools::qvAlignMiddle(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvAlignMiddle(self, view, 0);
}

// Starts from the view's frame origin, so the result is in the coordinates of the view's parent,
// unlike the align methods. The layer should therefore share that parent's space. The vertical
// position is left alone.
void LayerTools::qvPutNextTo(Layer& self, const View& view, Float padding) const
{
    replace(self, { .x = view.frame().origin.x + boundsWidth(view) + padding });
}
void LayerTools::qvPutNextTo(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvPutNextTo(self, view, 0);
}
// The layer's own width is subtracted so that its right edge ends up `padding` before the view. A
// view at 200, a layer 50 wide and a padding of 8 give a left edge of 142. Size the layer before
// calling this.
void LayerTools::qvPutLeftOf(Layer& self, const View& view, Float padding) const
{
    replace(self, { .x = view.frame().origin.x - self.bounds().width() - padding });
}
void LayerTools::qvPutLeftOf(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvPutLeftOf(self, view, 0);
}
void LayerTools::qvPutBelow(Layer& self, const View& view, Float padding) const
{
    replace(self, { .y = view.frame().origin.y + boundsHeight(view) + padding });
}
void LayerTools::qvPutBelow(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvPutBelow(self, view, 0);
}
// Needs the layer's final height beforehand, since the top is found by going up from the view by
// that height and the padding.
void LayerTools::qvPutAbove(Layer& self, const View& view, Float padding) const
{
    replace(self, { .y = view.frame().origin.y - self.bounds().height() - padding });
}
void LayerTools::qvPutAbove(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvPutAbove(self, view, 0);
}
// The "relatively" forms set both coordinates: one places the layer beside the view, the other
// copies the view's origin so that their edges line up. The plain forms above leave that second
// coordinate as it was.
void LayerTools::qvPutRelativelyNextTo(Layer& self, const View& view, Float padding) const
{
    auto origin = view.frame().origin;
    replace(self, { .x = origin.x + boundsWidth(view) + padding, .y = origin.y });
}
void LayerTools::qvPutRelativelyNextTo(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvPutRelativelyNextTo(self, view, 0);
}
void LayerTools::qvPutRelativelyLeftOf(Layer& self, const View& view, Float padding) const
{
    auto origin = view.frame().origin;
    replace(self, { .x = origin.x - self.bounds().width() - padding, .y = origin.y });
}
void LayerTools::qvPutRelativelyLeftOf(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvPutRelativelyLeftOf(self, view, 0);
}
void LayerTools::qvPutRelativelyBelow(Layer& self, const View& view, Float padding) const
{
    auto origin = view.frame().origin;
    replace(self, { .x = origin.x, .y = origin.y + boundsHeight(view) + padding });
}
void LayerTools::qvPutRelativelyBelow(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvPutRelativelyBelow(self, view, 0);
}
// Lines up the left edges and stacks the layer over the view, using the layer's current bounds
// height.
void LayerTools::qvPutRelativelyAbove(Layer& self, const View& view, Float padding) const
{
    auto origin = view.frame().origin;
    replace(self, { .x = origin.x, .y = origin.y - self.bounds().height() - padding });
}
void LayerTools::qvPutRelativelyAbove(Layer& self, const View& view) const
{
    QVFrameworkCoreUI::qvPutRelativelyAbove(self, view, 0);
}

void LayerTools::qvCenterInView(Layer& self, const View& view) const
{
    // One size is read for both axes and both coordinates are written together. A layer larger
    // than the view gets a negative origin: a view 100 wide and a layer 121 wide give -10.5, which
    // rounds to -11.
    auto size = self.frame().size;
    replace(self,
        { .x = rounded((boundsWidth(view) - size.width) / 2),
            .y = rounded((boundsHeight(view) - size.height) / 2) });
}
void LayerTools::qvCenterHorizontalInView(Layer& self, const View& view) const
{
    // Naming the class binds the call to the body in this file, so neither the main-thread check
    // nor the lookup of the layer's own forms runs again.
    LayerTools::qvAlignCenter(self, view);
}
void LayerTools::qvCenterVerticalInView(Layer& self, const View& view) const
{
    // Gives the same position as `qvAlignMiddle` with zero padding, but computes it directly
    // instead of going through the run-time entry.
    replace(self, { .y = rounded((boundsHeight(view) - self.frame().size.height) / 2) });
}
void LayerTools::qvFillRemainingWidthInView(Layer& self, const View& view, const ViewList& views) const
{
    // Starts from the full width and takes off each listed view: 320 with views of 100 and 60
    // leaves 160. An empty list leaves the full width, and a view listed twice is subtracted
    // twice. Gaps between views are not counted.
    Float remaining = boundsWidth(view);
    for (const auto& listed : views) {
        check(); // each listed view's width is a main-thread read
        // A null entry counts as zero width, so it leaves the remainder unchanged.
        remaining -= listed ? boundsWidth(*listed) : 0;
    }
    // The floor of zero keeps the width from going negative when the listed views are together
    // wider than the view. The layer's left edge is not moved, so the caller positions it
    // separately.
    replace(self, { .width = std::max<Float>(0, remaining) });
}
void LayerTools::qvFillRemainingHeightInView(Layer& self, const View& view, const ViewList& views) const
{
    Float remaining = boundsHeight(view);
    for (const auto& listed : views) {
        // Runs for each entry, null ones included, in addition to the check made on entry.
        check();
        remaining -= listed ? boundsHeight(*listed) : 0;
    }
    replace(self, { .height = std::max<Float>(0, remaining) });
}
void LayerTools::qvFillInView(Layer& self, const View& view, Float padding) const
{
    // Padding is taken twice from each size, once per side: a view of 100 by 50 with a padding of
    // 10 gives an origin of 10, 10 and a size of 80 by 30. There is no floor at zero here, so
    // padding is expected to fit within half of each side.
    self.setFrame({ padding, padding, boundsWidth(view) - 2 * padding, boundsHeight(view) - 2 * padding });
}
// The paddings come as left, right, top, bottom. They are all of one type, so a mixed-up order
// compiles without complaint.
void LayerTools::qvFillInView(Layer& self, const View& view, Float paddingLeft, Float paddingRight,
    Float paddingTop, Float paddingBottom) const
{
    self.setFrame({ paddingLeft, paddingTop, boundsWidth(view) - paddingLeft - paddingRight,
        boundsHeight(view) - paddingTop - paddingBottom });
}

// Uses the four-sided body directly, with the same inset on each side.
void LayerTools::qvMakePadding(Layer& self, Float padding) const
{
    LayerTools::qvMakePaddingLeft(self, padding, padding, padding, padding);
}
void LayerTools::qvMakePaddingLeft(
    Layer& self, Float paddingLeft, Float paddingRight, Float paddingTop, Float paddingBottom) const
{
    // Insets the layer's current frame rather than a view's, so repeated calls add up. A frame of
    // 0, 0, 100, 50 with 10 on each side becomes 10, 10, 80, 30, and a second call makes it 20,
    // 20, 60, 10.
    Rect frame = self.frame();
    self.setFrame({ frame.origin.x + paddingLeft, frame.origin.y + paddingTop,
        frame.size.width - paddingLeft - paddingRight, frame.size.height - paddingTop - paddingBottom });
}

// The layer goes beneath `belowView` and over `aboveView`, so `belowView` is the upper of the two.
// Both frames must be in the same coordinate space, as they are compared directly.
void LayerTools::qvPutVerticalBetweenView(Layer& self, const View& belowView, Float belowViewPadding,
    const View& aboveView, Float aboveViewPadding) const
{
    // If `belowView` ends at 100 with a padding of 10, the top is 110. If `aboveView` then starts
    // at 300 with a padding of 20, the height is 170. Keeping the top in a local means the height
    // does not depend on what the layer stores for it.
    Float top = belowView.frame().maxY() + belowViewPadding;
    QVFrameworkCoreUI::qvSetTop(self, top);
    QVFrameworkCoreUI::qvSetHeight(self, aboveView.frame().minY() - aboveViewPadding - top);
}
void LayerTools::qvPutVerticalBetweenView(Layer& self, const View& belowView, const View& aboveView) const
{
    QVFrameworkCoreUI::qvPutVerticalBetweenView(self, belowView, 0, aboveView, 0);
}

// Picks who answers for a layer. The cast looks across to a `LayerTools` base in the layer's
// actual class; a layer without one gets the shared `plain` object. When the layer answers for
// itself, the returned reference is valid only as long as the layer is.
const LayerTools& LayerTools::of(const Layer& layer)
{
    // Built once on first use and shared by such layers. That works because the methods are const
    // and receive the layer as an argument.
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

// The setters check as the getters do, since the bodies behind them both read and write the frame
// without checking themselves.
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

// Dispatches to the short form instead of supplying the zero here, so a layer's class can answer
// it separately. With the body in this file, the padded entry is then called and the check runs a
// second time.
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

// This check covers the layer and the containing view; the body repeats it for each entry in the
// list.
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

// Passes the paddings on in the order left, right, top, bottom, as the method expects.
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

// With the bodies in this file, this call passes through the padded entry and then the entries for
// top and height, so the check runs four times and the frame is written twice.
void qvPutVerticalBetweenView(
    QuartzCore::Layer& layer, const UIKit::View& belowView, const UIKit::View& aboveView)
{
    check();
    LayerTools::of(layer).qvPutVerticalBetweenView(layer, belowView, aboveView);
}

} // namespace QVFrameworkCoreUI
