#pragma once

#include "Platform/QuartzCore/Layer.h"
#include "Platform/UIKit/Views/View.h"

#include <memory>
#include <vector>

namespace QVFrameworkCoreUI {

using CoreGraphics::Float;
using ViewList = std::vector<std::shared_ptr<UIKit::View>>;

// The layer placement operations that host code reaches by name: frame-based readers and setters of
// a layer, alignment inside a view, placement beside a view, centring, filling, padding, and placing
// between two views. Terms: x, y, w, h are the layer's frame origin and size, bw, bh its bounds'
// width and height; for a view V, its frame origin and edges and its bounds' width and height.
// Setters write the frame with only the named parts replaced. Only the centring operations and
// alignMiddle round (to whole points, halves away from zero); only the two remaining-size
// operations clamp (at 0). The layer and the views are taken to share one coordinate space, or the
// view to be the layer's container, as each group says.
//
// Every operation has two forms. The run-time entry (qv..., the free functions below) first checks
// that it runs on the main thread (a violation is reported, naming "QVFrameworkCoreUI/CALayer+Tools",
// and it goes on) and dispatches to the layer's LayerTools. The LayerTools form is the body: it
// checks nothing and computes, but for the composed forms. A form without padding sends the padded
// form's entry with 0, and placing between two views sends qvSetTop then qvSetHeight, each through
// its entry, so a layer class that overrides a padded form or a setter changes the composed forms
// too.
//
// Every layer answers with these bodies; a layer class that overrides some derives from LayerTools
// as well and overrides them (the layer itself is passed as `self`). Overrides reach the other forms
// through the qv... functions below, and the originals through LayerTools::.
class LayerTools {
public:
    virtual ~LayerTools() = default;

    virtual Float qvTop(const QuartzCore::Layer& self) const; // y
    virtual Float qvBottom(const QuartzCore::Layer& self) const; // y + bh
    virtual Float qvLeft(const QuartzCore::Layer& self) const; // x
    virtual Float qvRight(const QuartzCore::Layer& self) const; // x + bw
    virtual Float qvWidth(const QuartzCore::Layer& self) const; // bw
    virtual Float qvHeight(const QuartzCore::Layer& self) const; // bh
    virtual Float qvMiddle(const QuartzCore::Layer& self) const; // y + bh / 2

    virtual void qvSetWidth(QuartzCore::Layer& self, Float width) const;
    virtual void qvSetHeight(QuartzCore::Layer& self, Float height) const;
    virtual void qvSetWidthHeight(QuartzCore::Layer& self, Float width, Float height) const;
    virtual void qvSetTop(QuartzCore::Layer& self, Float top) const;
    virtual void qvSetBottom(QuartzCore::Layer& self, Float bottom) const; // y = bottom - h
    virtual void qvSetLeft(QuartzCore::Layer& self, Float left) const;
    virtual void qvSetRight(QuartzCore::Layer& self, Float right) const; // x = right - w
    virtual void qvSetLeftTop(QuartzCore::Layer& self, Float left, Float top) const;
    virtual void qvSetLeftWidth(QuartzCore::Layer& self, Float left, Float width) const;
    virtual void qvSetLeftTopWidthHeight(
        QuartzCore::Layer& self, Float left, Float top, Float width, Float height) const;

    // Inside the view.
    // x = V.bw - w - padding
    virtual void qvAlignRight(QuartzCore::Layer& self, const UIKit::View& view, Float padding) const;
    virtual void qvAlignRight(QuartzCore::Layer& self, const UIKit::View& view) const;
    // y = V.bh - h - padding
    virtual void qvAlignBottom(QuartzCore::Layer& self, const UIKit::View& view, Float padding) const;
    virtual void qvAlignBottom(QuartzCore::Layer& self, const UIKit::View& view) const;
    // x = round((V.bw - w) / 2)
    virtual void qvAlignCenter(QuartzCore::Layer& self, const UIKit::View& view) const;
    // y = round((V.bh - h) / 2) + padding
    virtual void qvAlignMiddle(QuartzCore::Layer& self, const UIKit::View& view, Float padding) const;
    virtual void qvAlignMiddle(QuartzCore::Layer& self, const UIKit::View& view) const;

    // Beside the view: to the right and below from its far edge, to the left and above less the
    // layer's own size; the relative forms also take the view's other coordinate.
    // x = V.x + V.bw + padding
    virtual void qvPutNextTo(QuartzCore::Layer& self, const UIKit::View& view, Float padding) const;
    virtual void qvPutNextTo(QuartzCore::Layer& self, const UIKit::View& view) const;
    // x = V.x - bw - padding
    virtual void qvPutLeftOf(QuartzCore::Layer& self, const UIKit::View& view, Float padding) const;
    virtual void qvPutLeftOf(QuartzCore::Layer& self, const UIKit::View& view) const;
    // y = V.y + V.bh + padding
    virtual void qvPutBelow(QuartzCore::Layer& self, const UIKit::View& view, Float padding) const;
    virtual void qvPutBelow(QuartzCore::Layer& self, const UIKit::View& view) const;
    // y = V.y - bh - padding
    virtual void qvPutAbove(QuartzCore::Layer& self, const UIKit::View& view, Float padding) const;
    virtual void qvPutAbove(QuartzCore::Layer& self, const UIKit::View& view) const;
    virtual void qvPutRelativelyNextTo(QuartzCore::Layer& self, const UIKit::View& view, Float padding) const;
    virtual void qvPutRelativelyNextTo(QuartzCore::Layer& self, const UIKit::View& view) const;
    virtual void qvPutRelativelyLeftOf(QuartzCore::Layer& self, const UIKit::View& view, Float padding) const;
    virtual void qvPutRelativelyLeftOf(QuartzCore::Layer& self, const UIKit::View& view) const;
    virtual void qvPutRelativelyBelow(QuartzCore::Layer& self, const UIKit::View& view, Float padding) const;
    virtual void qvPutRelativelyBelow(QuartzCore::Layer& self, const UIKit::View& view) const;
    virtual void qvPutRelativelyAbove(QuartzCore::Layer& self, const UIKit::View& view, Float padding) const;
    virtual void qvPutRelativelyAbove(QuartzCore::Layer& self, const UIKit::View& view) const;

    // Centred and filling inside the view.
    virtual void qvCenterInView(QuartzCore::Layer& self, const UIKit::View& view) const;
    // As qvAlignCenter.
    virtual void qvCenterHorizontalInView(QuartzCore::Layer& self, const UIKit::View& view) const;
    virtual void qvCenterVerticalInView(QuartzCore::Layer& self, const UIKit::View& view) const;
    // w = max(0, V.bw - the listed views' bounds widths, in list order). These two also check the
    // thread once per listed view.
    virtual void qvFillRemainingWidthInView(
        QuartzCore::Layer& self, const UIKit::View& view, const ViewList& views) const;
    virtual void qvFillRemainingHeightInView(
        QuartzCore::Layer& self, const UIKit::View& view, const ViewList& views) const;
    virtual void qvFillInView(QuartzCore::Layer& self, const UIKit::View& view, Float padding) const;
    virtual void qvFillInView(QuartzCore::Layer& self, const UIKit::View& view, Float paddingLeft,
        Float paddingRight, Float paddingTop, Float paddingBottom) const;

    // Shrinks the layer's own frame.
    virtual void qvMakePadding(QuartzCore::Layer& self, Float padding) const;
    virtual void qvMakePaddingLeft(QuartzCore::Layer& self, Float paddingLeft, Float paddingRight,
        Float paddingTop, Float paddingBottom) const;

    // Below `belowView` and above `aboveView`: top = belowView's frame maximum y + its padding, then
    // the height reaches aboveView's frame minimum y less its padding.
    virtual void qvPutVerticalBetweenView(QuartzCore::Layer& self, const UIKit::View& belowView,
        Float belowViewPadding, const UIKit::View& aboveView, Float aboveViewPadding) const;
    virtual void qvPutVerticalBetweenView(
        QuartzCore::Layer& self, const UIKit::View& belowView, const UIKit::View& aboveView) const;

    // The forms of a layer: its own LayerTools when its class derives from it, else these bodies.
    static const LayerTools& of(const QuartzCore::Layer& layer);
};

// The run-time entries, named as host code reaches them (selector pieces that tell two forms apart
// stay in the name: qvSetLeft:top: is qvSetLeftTop).
Float qvTop(const QuartzCore::Layer& layer);
Float qvBottom(const QuartzCore::Layer& layer);
Float qvLeft(const QuartzCore::Layer& layer);
Float qvRight(const QuartzCore::Layer& layer);
Float qvWidth(const QuartzCore::Layer& layer);
Float qvHeight(const QuartzCore::Layer& layer);
Float qvMiddle(const QuartzCore::Layer& layer);

void qvSetWidth(QuartzCore::Layer& layer, Float width);
void qvSetHeight(QuartzCore::Layer& layer, Float height);
void qvSetWidthHeight(QuartzCore::Layer& layer, Float width, Float height);
void qvSetTop(QuartzCore::Layer& layer, Float top);
void qvSetBottom(QuartzCore::Layer& layer, Float bottom);
void qvSetLeft(QuartzCore::Layer& layer, Float left);
void qvSetRight(QuartzCore::Layer& layer, Float right);
void qvSetLeftTop(QuartzCore::Layer& layer, Float left, Float top);
void qvSetLeftWidth(QuartzCore::Layer& layer, Float left, Float width);
void qvSetLeftTopWidthHeight(QuartzCore::Layer& layer, Float left, Float top, Float width, Float height);

void qvAlignRight(QuartzCore::Layer& layer, const UIKit::View& view, Float padding);
void qvAlignRight(QuartzCore::Layer& layer, const UIKit::View& view);
void qvAlignBottom(QuartzCore::Layer& layer, const UIKit::View& view, Float padding);
void qvAlignBottom(QuartzCore::Layer& layer, const UIKit::View& view);
void qvAlignCenter(QuartzCore::Layer& layer, const UIKit::View& view);
void qvAlignMiddle(QuartzCore::Layer& layer, const UIKit::View& view, Float padding);
void qvAlignMiddle(QuartzCore::Layer& layer, const UIKit::View& view);

void qvPutNextTo(QuartzCore::Layer& layer, const UIKit::View& view, Float padding);
void qvPutNextTo(QuartzCore::Layer& layer, const UIKit::View& view);
void qvPutLeftOf(QuartzCore::Layer& layer, const UIKit::View& view, Float padding);
void qvPutLeftOf(QuartzCore::Layer& layer, const UIKit::View& view);
void qvPutBelow(QuartzCore::Layer& layer, const UIKit::View& view, Float padding);
void qvPutBelow(QuartzCore::Layer& layer, const UIKit::View& view);
void qvPutAbove(QuartzCore::Layer& layer, const UIKit::View& view, Float padding);
void qvPutAbove(QuartzCore::Layer& layer, const UIKit::View& view);
void qvPutRelativelyNextTo(QuartzCore::Layer& layer, const UIKit::View& view, Float padding);
void qvPutRelativelyNextTo(QuartzCore::Layer& layer, const UIKit::View& view);
void qvPutRelativelyLeftOf(QuartzCore::Layer& layer, const UIKit::View& view, Float padding);
void qvPutRelativelyLeftOf(QuartzCore::Layer& layer, const UIKit::View& view);
void qvPutRelativelyBelow(QuartzCore::Layer& layer, const UIKit::View& view, Float padding);
void qvPutRelativelyBelow(QuartzCore::Layer& layer, const UIKit::View& view);
void qvPutRelativelyAbove(QuartzCore::Layer& layer, const UIKit::View& view, Float padding);
void qvPutRelativelyAbove(QuartzCore::Layer& layer, const UIKit::View& view);

void qvCenterInView(QuartzCore::Layer& layer, const UIKit::View& view);
void qvCenterHorizontalInView(QuartzCore::Layer& layer, const UIKit::View& view);
void qvCenterVerticalInView(QuartzCore::Layer& layer, const UIKit::View& view);
void qvFillRemainingWidthInView(QuartzCore::Layer& layer, const UIKit::View& view, const ViewList& views);
void qvFillRemainingHeightInView(QuartzCore::Layer& layer, const UIKit::View& view, const ViewList& views);
void qvFillInView(QuartzCore::Layer& layer, const UIKit::View& view, Float padding);
void qvFillInView(QuartzCore::Layer& layer, const UIKit::View& view, Float paddingLeft, Float paddingRight,
    Float paddingTop, Float paddingBottom);

void qvMakePadding(QuartzCore::Layer& layer, Float padding);
void qvMakePaddingLeft(
    QuartzCore::Layer& layer, Float paddingLeft, Float paddingRight, Float paddingTop, Float paddingBottom);

void qvPutVerticalBetweenView(QuartzCore::Layer& layer, const UIKit::View& belowView, Float belowViewPadding,
    const UIKit::View& aboveView, Float aboveViewPadding);
void qvPutVerticalBetweenView(
    QuartzCore::Layer& layer, const UIKit::View& belowView, const UIKit::View& aboveView);

} // namespace QVFrameworkCoreUI
