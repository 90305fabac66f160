/*
 * Checks free functions that read and write edges, centres and sizes of views and layers. Each
 * writer runs on three items that share a frame but differ in anchor point or transform, which
 * separates the functions working on the frame from those working on the bounds. An enum names the
 * operations, perform() turns a name into a call with fixed arguments, and a table holds the
 * expected frames. Further tests cover centres under a moved anchor point, visibility, and which
 * types the concepts accept.
 */
#include "Platform/QuartzCore/ShapeLayer.h"
#include "Platform/Testing/GeometryPrinting.h"
#include "Platform/UIKit/Views/Window.h"
#include "QVFrameworkCoreUI/Layout/FrameLayout.h"

#include <gtest/gtest.h>
#include <memory>

using CoreGraphics::Rect;
using CoreGraphics::Size;
using QuartzCore::Layer;
using QuartzCore::Transform3D;
using namespace QVFrameworkCoreUI;

namespace {

// Three items with the frame (10, 20, 100, 50): a plain view, a layer whose anchor point is its top
// left corner, and a layer scaled by 2 about its centre (bounds 50 x 25), so that bounds and frame differ.
struct Items {
    std::shared_ptr<UIKit::View> view = UIKit::View::create({ 10, 20, 100, 50 });
    std::shared_ptr<Layer> anchored = Layer::create();
    std::shared_ptr<Layer> scaled = Layer::create();
    Items()
    {
        // The anchor point comes first: setFrame then stores position (10, 20). Moving the anchor
        // afterwards would leave the position at (60, 45) and shift the frame's origin there.
        anchored->setAnchorPoint({ 0, 0 });
        anchored->setFrame({ 10, 20, 100, 50 });
        // The transform comes before the frame, so that setFrame divides by it and stores bounds
        // of 50 x 25. In the other order the bounds would be 100 x 50 and the frame would grow to
        // 200 x 100.
        scaled->setTransform(Transform3D::makeScale(2, 2, 1));
        scaled->setFrame({ 10, 20, 100, 50 });
    }
};

// Names the operations so that one table row can be run on a view and on layers; a function
// template cannot itself be stored as a single value for both types. A new entry needs a case in
// perform() and a row in the table.
enum class Operation {
    setWidthHeight,
    setWidth,
    setHeight,
    setSize,
    setTop,
    setBottom,
    setLeft,
    setRight,
    setHorizontalCenter,
    setVerticalCenter,
    setFrameWidth,
    setFrameHeight,
    setFrameSize,
    setLeftTop,
    setLeftBottom,
    setRightTop,
    setRightBottom,
    setTopHeight,
    setBottomHeight,
    setLeftWidth,
    setRightWidth,
    setTopBottom,
    setLeftRight,
    setLeftTopWidthHeight,
    putRightOf,
    putLeftOf,
    putBelow,
    putAbove,
    centerIn,
    centerHorizontal,
    centerVertical,
};

// Runs one operation with fixed arguments, against a neighbour at (0, 0, 30, 30) and a container
// of 200 x 100. The expected frames in the table are worked out from these numbers, so changing an
// argument here means changing its row there. There is no default branch: an entry without a case
// would leave the item untouched.
template<Positionable T> void perform(Operation operation, T& item)
{
    auto other = UIKit::View::create({ 0, 0, 30, 30 });
    auto container = Layer::create();
    container->setBounds({ 0, 0, 200, 100 });
    switch (operation) {
    case Operation::setWidthHeight:
        return setWidthHeight(item, 40, 30);
    case Operation::setWidth:
        return setWidth(item, 40);
    case Operation::setHeight:
        return setHeight(item, 30);
    case Operation::setSize:
        return setSize(item, Size { 40, 30 });
    case Operation::setTop:
        return setTop(item, 0);
    case Operation::setBottom:
        return setBottom(item, 100);
    case Operation::setLeft:
        return setLeft(item, 0);
    case Operation::setRight:
        return setRight(item, 100);
    case Operation::setHorizontalCenter:
        return setHorizontalCenter(item, 0);
    case Operation::setVerticalCenter:
        return setVerticalCenter(item, 0);
    case Operation::setFrameWidth:
        return setFrameWidth(item, 40);
    case Operation::setFrameHeight:
        return setFrameHeight(item, 30);
    case Operation::setFrameSize:
        return setFrameSize(item, Size { 40, 30 });
    case Operation::setLeftTop:
        return setLeftTop(item, 1, 2);
    case Operation::setLeftBottom:
        return setLeftBottom(item, 1, 100);
    case Operation::setRightTop:
        return setRightTop(item, 100, 0);
    case Operation::setRightBottom:
        return setRightBottom(item, 100, 100);
    case Operation::setTopHeight:
        return setTopHeight(item, 10, 30);
    case Operation::setBottomHeight:
        return setBottomHeight(item, 100, 10);
    case Operation::setLeftWidth:
        return setLeftWidth(item, 5, 20);
    case Operation::setRightWidth:
        return setRightWidth(item, 100, 20);
    case Operation::setTopBottom:
        return setTopBottom(item, 10, 40);
    case Operation::setLeftRight:
        return setLeftRight(item, 5, 25);
    case Operation::setLeftTopWidthHeight:
        return setLeftTopWidthHeight(item, 1, 2, 3, 4);
    // The neighbour's edges are at 0 and 30. Right of it with a gap of 5 gives x = 35, left of it
    // 0 - 5 - 100 = -105, below with a gap of 4 gives y = 34, and above 0 - 4 - 50 = -54. The
    // item's frame size is used, so the scaled layer lands in the same place.
    case Operation::putRightOf:
        return putRightOf(item, *other, 5);
    case Operation::putLeftOf:
        return putLeftOf(item, *other, 5);
    case Operation::putBelow:
        return putBelow(item, *other, 4);
    case Operation::putAbove:
        return putAbove(item, *other, 4);
    // The container's middle is (100, 50). The offsets (0, 10) move the target to (100, 60), which
    // puts a 100 x 50 frame at (50, 35). The two calls below shift one axis by -10: x = 90 - 50 =
    // 40 and y = 40 - 25 = 15.
    case Operation::centerIn:
        return centerIn(item, *container, 0, 10);
    case Operation::centerHorizontal:
        return centerHorizontal(item, *container, -10);
    case Operation::centerVertical:
        return centerVertical(item, *container, -10);
    }
}

} // namespace

// Edges, centres and the frame sizes agree for the three items, while width, height and size come
// from the bounds and so read 50 x 25 on the scaled layer.
TEST(FrameLayout, ReadersTakeEdgesFromTheFrameAndSizesFromTheBounds)
{
    Items items;
    // Generic because the items are a view and two layers, which share no type here that the
    // readers could be called on.
    auto check = [](const auto& item, double boundsWidth, double boundsHeight) {
        EXPECT_EQ(top(item), 20);
        EXPECT_EQ(bottom(item), 70);
        EXPECT_EQ(left(item), 10);
        EXPECT_EQ(right(item), 110);
        EXPECT_EQ(horizontalCenter(item), 60);
        EXPECT_EQ(verticalCenter(item), 45);
        EXPECT_EQ(width(item), boundsWidth);
        EXPECT_EQ(height(item), boundsHeight);
        EXPECT_EQ(size(item), (Size { boundsWidth, boundsHeight }));
        EXPECT_EQ(frameWidth(item), 100);
        EXPECT_EQ(frameHeight(item), 50);
        EXPECT_EQ(frameSize(item), (Size { 100, 50 }));
    };
    {
        SCOPED_TRACE("view");
        check(*items.view, 100, 50);
    }
    {
        SCOPED_TRACE("layer anchored at its top left");
        check(*items.anchored, 100, 50);
    }
    {
        SCOPED_TRACE("scaled layer");
        check(*items.scaled, 50, 25);
    }
}

// The view and the anchored layer move alike (a layer's centre is its frame's middle, whatever its
// anchor point); the scaled layer resizes its bounds, which the transform doubles, so the resizing
// operations do not keep its top-left corner.
TEST(FrameLayout, EveryWriterOnAViewAndOnLayersWhoseFrameAndBoundsDiffer)
{
    // The plain resizers move the centre by half the change of the bounds, which keeps the top
    // left corner when nothing is transformed. On the scaled layer setWidthHeight to 40 x 30
    // changes the bounds by (-10, +5), so the centre goes from (60, 45) to (55, 47.5), and the
    // doubled 80 x 60 frame starts at (15, 17.5). Operations that also name an edge place it after
    // resizing: setBottomHeight(100, 10) gives a frame height of 20 and so y = 80.
    // setTopBottom(10, 40) sets a bounds height of 30, hence a frame from 10 to 70 there.
    struct Case {
        Operation operation;
        const char* name;
        Rect frame; // of the view and of the anchored layer
        Rect scaledFrame; // of the scaled layer
    } cases[] = {
        { Operation::setWidthHeight, "setWidthHeight", { 10, 20, 40, 30 }, { 15, 17.5, 80, 60 } },
        { Operation::setWidth, "setWidth", { 10, 20, 40, 50 }, { 15, 20, 80, 50 } },
        { Operation::setHeight, "setHeight", { 10, 20, 100, 30 }, { 10, 17.5, 100, 60 } },
        { Operation::setSize, "setSize", { 10, 20, 40, 30 }, { 15, 17.5, 80, 60 } },
        { Operation::setTop, "setTop", { 10, 0, 100, 50 }, { 10, 0, 100, 50 } },
        { Operation::setBottom, "setBottom", { 10, 50, 100, 50 }, { 10, 50, 100, 50 } },
        { Operation::setLeft, "setLeft", { 0, 20, 100, 50 }, { 0, 20, 100, 50 } },
        { Operation::setRight, "setRight", { 0, 20, 100, 50 }, { 0, 20, 100, 50 } },
        { Operation::setHorizontalCenter, "setHorizontalCenter", { -50, 20, 100, 50 }, { -50, 20, 100, 50 } },
        { Operation::setVerticalCenter, "setVerticalCenter", { 10, -25, 100, 50 }, { 10, -25, 100, 50 } },
        { Operation::setFrameWidth, "setFrameWidth", { 10, 20, 40, 50 }, { 10, 20, 40, 50 } },
        { Operation::setFrameHeight, "setFrameHeight", { 10, 20, 100, 30 }, { 10, 20, 100, 30 } },
        { Operation::setFrameSize, "setFrameSize", { 10, 20, 40, 30 }, { 10, 20, 40, 30 } },
        { Operation::setLeftTop, "setLeftTop", { 1, 2, 100, 50 }, { 1, 2, 100, 50 } },
        { Operation::setLeftBottom, "setLeftBottom", { 1, 50, 100, 50 }, { 1, 50, 100, 50 } },
        { Operation::setRightTop, "setRightTop", { 0, 0, 100, 50 }, { 0, 0, 100, 50 } },
        { Operation::setRightBottom, "setRightBottom", { 0, 50, 100, 50 }, { 0, 50, 100, 50 } },
        { Operation::setTopHeight, "setTopHeight", { 10, 10, 100, 30 }, { 10, 10, 100, 60 } },
        { Operation::setBottomHeight, "setBottomHeight", { 10, 90, 100, 10 }, { 10, 80, 100, 20 } },
        { Operation::setLeftWidth, "setLeftWidth", { 5, 20, 20, 50 }, { 5, 20, 40, 50 } },
        { Operation::setRightWidth, "setRightWidth", { 80, 20, 20, 50 }, { 60, 20, 40, 50 } },
        { Operation::setTopBottom, "setTopBottom", { 10, 10, 100, 30 }, { 10, 10, 100, 60 } },
        { Operation::setLeftRight, "setLeftRight", { 5, 20, 20, 50 }, { 5, 20, 40, 50 } },
        { Operation::setLeftTopWidthHeight, "setLeftTopWidthHeight", { 1, 2, 3, 4 }, { 1, 2, 6, 8 } },
        { Operation::putRightOf, "putRightOf", { 35, 20, 100, 50 }, { 35, 20, 100, 50 } },
        { Operation::putLeftOf, "putLeftOf", { -105, 20, 100, 50 }, { -105, 20, 100, 50 } },
        { Operation::putBelow, "putBelow", { 10, 34, 100, 50 }, { 10, 34, 100, 50 } },
        { Operation::putAbove, "putAbove", { 10, -54, 100, 50 }, { 10, -54, 100, 50 } },
        { Operation::centerIn, "centerIn", { 50, 35, 100, 50 }, { 50, 35, 100, 50 } },
        { Operation::centerHorizontal, "centerHorizontal", { 40, 20, 100, 50 }, { 40, 20, 100, 50 } },
        { Operation::centerVertical, "centerVertical", { 10, 15, 100, 50 }, { 10, 15, 100, 50 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New items for each row, because the operations change them and the expected frames
        // assume the starting frame.
        Items items;
        perform(c.operation, *items.view);
        perform(c.operation, *items.anchored);
        perform(c.operation, *items.scaled);
        EXPECT_EQ(items.view->frame(), c.frame) << "view";
        EXPECT_EQ(items.anchored->frame(), c.frame) << "anchored layer";
        EXPECT_EQ(items.scaled->frame(), c.scaledFrame) << "scaled layer";
    }
}

TEST(FrameLayout, ALayersCentreIsItsFramesMiddleWhateverItsAnchorPoint)
{
    auto layer = Layer::create();
    // With the anchor at the top left the layer's position is its frame's origin, so position and
    // centre differ: (0, 0) against (20, 10). Centring on (100, 100) therefore has to store
    // position (80, 90).
    layer->setAnchorPoint({ 0, 0 });
    layer->setFrame({ 0, 0, 40, 20 });
    EXPECT_EQ(center(*layer), (CoreGraphics::Point { 20, 10 }));
    EXPECT_EQ(layer->position(), (CoreGraphics::Point { 0, 0 }));
    setCenter(*layer, { 100, 100 });
    EXPECT_EQ(layer->frame(), (Rect { 80, 90, 40, 20 }));
    EXPECT_EQ(layer->position(), (CoreGraphics::Point { 80, 90 }));

    // A view's centre is its own (its layer's position), which an anchor point moves off the middle.
    auto view = UIKit::View::create({ 0, 0, 40, 20 });
    // With this anchor the view's centre is its frame's origin. setTop(50) writes 50 + 20 / 2 = 60
    // as the centre, and the frame then starts at 60, not at 50. Code that places views by their
    // edges relies on the default anchor.
    view->layer()->setAnchorPoint({ 0, 0 });
    view->setCenter({ 0, 0 });
    EXPECT_EQ(horizontalCenter(*view), 0);
    setTop(*view, 50);
    EXPECT_EQ(view->frame().origin.y, 60) << "the centre is written, half the height below the top";
}

// Visibility is the inverse of the hidden flag, for views and layers alike, and a new view starts
// visible.
TEST(FrameLayout, VisibleIsNotHidden)
{
    auto view = UIKit::View::create();
    auto layer = Layer::create();
    EXPECT_TRUE(isVisible(*view));
    setIsVisible(*view, false);
    setIsVisible(*layer, false);
    EXPECT_TRUE(view->isHidden());
    EXPECT_FALSE(isVisible(*view));
    EXPECT_TRUE(layer->isHidden());
    setIsVisible(*layer, true);
    EXPECT_TRUE(isVisible(*layer));
}

// Compile-time checks: derived classes of views and layers must be accepted too, or the functions
// could not be called on them.
static_assert(
    Positionable<UIKit::View> && Positionable<QuartzCore::ShapeLayer> && Positionable<UIKit::Window>);
// Rects have free functions of the same names, such as top and setBottom. If Rect met the concept,
// these templates would compete with them in overload resolution.
static_assert(!Positionable<Rect> && !Sizeable<int>);
