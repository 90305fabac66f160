/*
 * Checks value arithmetic on points, sizes, rects and edge insets, building them from key and
 * value pairs, snapping insets to pixels, and a class that offers the inset functions under a
 * run-time name. Most checks are plain calls with expected values; those in static_assert also
 * require the operation to be usable in constant expressions. The edge cases matter most here:
 * division by zero, negative sizes, repeated keys and ties. The main screen's scale is the one
 * piece of shared state, and the snapping test sets it and puts it back.
 */
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Testing/GeometryPrinting.h"
#include "Platform/UIKit/Application/Screen.h"
#include "QVFrameworkCoreUI/Geometry/CGContextExtensions.h"
#include "QVFrameworkCoreUI/Geometry/CGPointExtensions.h"
#include "QVFrameworkCoreUI/Geometry/CGRectExtensions.h"
#include "QVFrameworkCoreUI/Geometry/CGSizeExtensions.h"
#include "QVFrameworkCoreUI/Geometry/NSDirectionalEdgeInsetsExtensions.h"
#include "QVFrameworkCoreUI/Geometry/UIEdgeInsetsExtensions.h"
#include "QVFrameworkCoreUI/Geometry/UIEdgeInsetsWrapper.h"

#include <cmath>
#include <gtest/gtest.h>

using CoreGraphics::Point;
using CoreGraphics::Rect;
using CoreGraphics::Size;
using UIKit::DirectionalEdgeInsets;
using UIKit::EdgeInsets;
using namespace QVFrameworkCoreUI;

// Division by zero yields the zero point instead of infinities. Negative zero takes the same path,
// as it compares equal to 0.
TEST(Geometry, PointArithmeticDividesByZeroAsZero)
{
    constexpr Point p { 6, -4 };
    static_assert(p + Point { 1, 1 } == Point { 7, -3 });
    static_assert(p - Point { 1, 1 } == Point { 5, -5 });
    static_assert(p * 0.5 == Point { 3, -2 });
    static_assert(p / 2 == Point { 3, -2 });
    EXPECT_EQ(p / 0.0, Point::zero());
    EXPECT_EQ(p / -0.0, Point::zero());
}

// Values start at zero and the pairs are applied one after another, so a repeated key overwrites:
// x = 3, y = 4, x = 5 ends as (5, 4). A key left out keeps its 0.
TEST(Geometry, LiteralsApplyTheirPairsInOrderFromZero)
{
    using P = PointAttribute;
    using S = SizeAttribute;
    using R = RectAttribute;
    EXPECT_EQ(pointWithDictionaryLiteral({ { P::x, 3 }, { P::y, 4 }, { P::x, 5 } }), (Point { 5, 4 }));
    EXPECT_EQ(pointWithDictionaryLiteral({ { P::y, 2 } }), (Point { 0, 2 }));
    EXPECT_EQ(pointWithDictionaryLiteral({}), Point::zero());
    EXPECT_EQ(
        sizeWithDictionaryLiteral({ { S::height, 2 }, { S::width, 1 }, { S::height, 3 } }), (Size { 1, 3 }));
    EXPECT_EQ(rectWithDictionaryLiteral({ { R::width, 10 }, { R::height, 20 } }), (Rect { 0, 0, 10, 20 }));
    EXPECT_EQ(rectWithDictionaryLiteral({ { R::x, 1 }, { R::y, 2 }, { R::width, 3 }, { R::height, 4 } }),
        (Rect { 1, 2, 3, 4 }));
    EXPECT_EQ(rectWithDictionaryLiteral({}), Rect::zero());
}

// The texts are matched with their case, so "X" is no key, and each kind of insets knows just its
// own sides: "leading" fails for the plain ones and "left" for the directional ones. The
// enumerator default_ has an underscore because default is a C++ keyword; its text is "default".
TEST(Geometry, AttributeKeysReadOnlyTheirExactTexts)
{
    EXPECT_EQ(Swift::fromRaw<PointAttribute>("y"), PointAttribute::y);
    EXPECT_EQ(Swift::fromRaw<SizeAttribute>("width"), SizeAttribute::width);
    EXPECT_EQ(Swift::fromRaw<RectAttribute>("height"), RectAttribute::height);
    EXPECT_EQ(Swift::fromRaw<EdgeInsetsAttribute>("default"), EdgeInsetsAttribute::default_);
    EXPECT_EQ(
        Swift::fromRaw<DirectionalEdgeInsetsAttribute>("trailing"), DirectionalEdgeInsetsAttribute::trailing);
    EXPECT_EQ(Swift::rawValue(EdgeInsetsAttribute::horizontal), "horizontal");
    EXPECT_EQ(Swift::rawValue(DirectionalEdgeInsetsAttribute::leading), "leading");
    EXPECT_FALSE(Swift::fromRaw<PointAttribute>("X"));
    EXPECT_FALSE(Swift::fromRaw<EdgeInsetsAttribute>("leading"));
    EXPECT_FALSE(Swift::fromRaw<DirectionalEdgeInsetsAttribute>("left"));
    EXPECT_FALSE(Swift::fromRaw<RectAttribute>(""));
}

TEST(Geometry, SizesAddAndAreOrderedByAreaButEqualByComponents)
{
    static_assert(Size { 1, 2 } + Size { 3, 4 } == Size { 4, 6 });
    static_assert(Size { 1, 2 } - Size { 3, 4 } == Size { -2, -2 });
    static_assert(area({ 3, 4 }) == 12 && sizeWithValue(5) == Size { 5, 5 });
    // Both have area 16. Neither is less than the other and both are <= each other, yet they are
    // unequal, so a <= b together with b <= a does not mean a == b. An ordered set using this <
    // would treat the two as one entry.
    constexpr Size tall { 2, 8 }, square { 4, 4 };
    EXPECT_FALSE(tall < square);
    EXPECT_FALSE(square < tall);
    EXPECT_TRUE(tall <= square);
    EXPECT_TRUE(square <= tall);
    EXPECT_FALSE(tall > square);
    EXPECT_TRUE(tall >= square);
    EXPECT_NE(tall, square);
    EXPECT_TRUE((Size { 1, 1 } < square));
    // The larger and the smaller value are picked for each component, so the result may be neither
    // of the operands.
    EXPECT_EQ(maxValues(tall, square), (Size { 4, 8 }));
    EXPECT_EQ(minValues(tall, square), (Size { 2, 4 }));
    // On a tie the maximum keeps the receiver's value and the minimum takes the other's.
    EXPECT_FALSE(std::signbit(maxValues(Size { 0.0, 0.0 }, Size { -0.0, -0.0 }).width));
    // 0.0 and -0.0 compare equal, so the sign bit is what reveals which operand was returned.
    EXPECT_FALSE(std::signbit(minValues(Size { -0.0, -0.0 }, Size { 0.0, 0.0 }).width));
}

TEST(Geometry, RectEdgesReadTheStandardizedRectAndWriteTheStoredOrigin)
{
    Rect rect { 0, 10, 20, 30 };
    // Writing the bottom or right edge moves the rect and keeps its size: y = 100 - 30 = 70, and
    // below x = 50 - 20 = 30.
    setBottom(rect, 100);
    EXPECT_EQ(rect, (Rect { 0, 70, 20, 30 }));
    setRight(rect, 50);
    EXPECT_EQ(rect.origin.x, 30);

    // With a negative size the readers measure the standardized rect, the writers move the stored
    // origin, and the bottom and right writers subtract the standardized height and width.
    Rect flipped { 10, 20, -4, -6 };
    // Standardized, this rect is (6, 14, 4, 6), which is where the edges and the centre (8, 17)
    // come from.
    EXPECT_EQ(top(flipped), 14);
    EXPECT_EQ(left(flipped), 6);
    EXPECT_EQ(bottom(flipped), 20);
    EXPECT_EQ(right(flipped), 10);
    EXPECT_EQ(center(flipped), (Point { 8, 17 }));
    // A written edge does not read back while the size is negative. The writer stores y = 0, but
    // the rect extends upwards from there, so its top reads -6. Likewise setBottom(100) stores 100
    // - 6 = 94, and setLeft(1) reads back as 1 - 4 = -3.
    setTop(flipped, 0);
    EXPECT_EQ(flipped, (Rect { 10, 0, -4, -6 }));
    EXPECT_EQ(top(flipped), -6);
    setBottom(flipped, 100);
    EXPECT_EQ(flipped.origin.y, 94);
    EXPECT_EQ(bottom(flipped), 94) << "the stored origin is the bottom of a flipped rect";
    setRight(flipped, 50);
    EXPECT_EQ(flipped.origin.x, 46);
    setLeft(flipped, 1);
    EXPECT_EQ(left(flipped), -3);

    Rect sized { 1, 2, 3, 4 };
    // These setters change their argument and also return the resulting rect.
    EXPECT_EQ(setWidth(sized, 9), (Rect { 1, 2, 9, 4 }));
    EXPECT_EQ(setHeight(sized, -1), (Rect { 1, 2, 9, -1 }));
    EXPECT_EQ(sized, (Rect { 1, 2, 9, -1 })) << "changed in place too";
}

// Mind the signs: rect + insets shrinks the rect and rect - insets grows it. Four separate numbers
// are taken as top, left, bottom, right, so 1, 2, 3, 4 gives x = 10 + 2, y = 10 + 1, width = 100 -
// 6 and height = 50 - 4.
TEST(Geometry, RectsShrinkByInsetsAndGrowByThem)
{
    constexpr Rect rect { 10, 10, 100, 50 };
    constexpr EdgeInsets five { 5, 5, 5, 5 };
    static_assert(rect - five == Rect { 5, 5, 110, 60 });
    static_assert(rect + five == Rect { 15, 15, 90, 40 });
    static_assert(insetted(rect, five) == rect + five);
    EXPECT_EQ(insetted(rect, 1, 2, 3, 4), (Rect { 12, 11, 94, 46 }));
    Rect copy = rect;
    // Insets wider than the rect turn its size negative: 100 - 120 = -20 and 50 - 60 = -10. A
    // caller that needs a drawable rect has to check for this.
    inset(copy, EdgeInsets { 30, 60, 30, 60 });
    EXPECT_EQ(copy, (Rect { 70, 40, -20, -10 })) << "nothing is clamped";
    // Shrinking by nothing keeps the negative size, so insetting does not standardize the rect.
    inset(copy, 0, 0, 0, 0);
    EXPECT_EQ(copy, (Rect { 70, 40, -20, -10 }));
    // Growing measures the standardized rect.
    EXPECT_EQ((Rect { 10, 10, -10, -10 } - EdgeInsets { 1, 1, 1, 1 }), (Rect { -1, -1, 12, 12 }));
}

TEST(Geometry, ContextColourSettersChain)
{
    CoreGraphics::Context context;
    // The setters return the context by reference. The address check guards this: with a copy, the
    // fill colour would be set on a temporary and be lost.
    auto& same = setFillColor(
        setStrokeColor(context, *UIKit::Color::create(1, 0, 0, 1)), *UIKit::Color::create(0, 0, 1, 0.5));
    EXPECT_EQ(&same, &context);
    EXPECT_EQ(context.strokeColor(), (CoreGraphics::Color { 1, 0, 0, 1 }));
    EXPECT_EQ(context.fillColor(), (CoreGraphics::Color { 0, 0, 1, 0.5 }));
}

// Each side looks for its own key, then for its axis, then for the default, and is 0 if none was
// given. The order of the pairs does not affect this ranking; it matters just between equal keys.
// In the first case the top takes 10 from vertical, the bottom keeps its explicit 0, and left and
// right fall back to 3.
TEST(Geometry, InsetLiteralsTakeTheSidesKeyThenTheAxisThenTheDefault)
{
    using A = EdgeInsetsAttribute;
    struct Case {
        const char* name;
        // An initializer_list does not own its pairs. Their arrays live as long as `cases`, so a
        // Case must not be copied out of this test.
        std::initializer_list<std::pair<A, CoreGraphics::Float>> literal;
        EdgeInsets insets;
    } cases[] = {
        { "vertical beats default", { { A::vertical, 10 }, { A::bottom, 0 }, { A::default_, 3 } },
            { 10, 3, 0, 3 } },
        { "default and one side", { { A::default_, 8 }, { A::top, 2 } }, { 2, 8, 8, 8 } },
        { "horizontal and left", { { A::horizontal, 4 }, { A::left, 1 } }, { 0, 1, 0, 4 } },
        { "the later key wins", { { A::top, 1 }, { A::top, 7 } }, { 7, 0, 0, 0 } },
        { "the later axis wins", { { A::horizontal, 1 }, { A::right, 2 }, { A::horizontal, 3 } },
            { 0, 3, 0, 2 } },
        { "empty", {}, { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(edgeInsetsWithDictionaryLiteral(c.literal), c.insets);
    }
    using D = DirectionalEdgeInsetsAttribute;
    // The directional insets follow the same ranking: leading has its own 1, trailing takes 4 from
    // horizontal, and top and bottom take the default 9.
    EXPECT_EQ(directionalEdgeInsetsWithDictionaryLiteral(
                  { { D::horizontal, 4 }, { D::leading, 1 }, { D::default_, 9 } }),
        (DirectionalEdgeInsets { 9, 1, 9, 4 }));
}

TEST(Geometry, InsetsArithmetic)
{
    static_assert(edgeInsetsWithValue(3) == EdgeInsets { 3, 3, 3, 3 });
    // The horizontal amount is passed first, whereas the struct lists top first, so (16, 4)
    // becomes { 4, 16, 4, 16 }.
    static_assert(edgeInsetsWithHorizontal(16, 4) == EdgeInsets { 4, 16, 4, 16 });
    constexpr EdgeInsets insets { 1, 10, 2, 15 };
    static_assert(width(insets) == 25 && height(insets) == 3);
    static_assert(horizontalInsets(insets) == 25 && verticalInsets(insets) == 3);
    static_assert(insets + EdgeInsets { 1, 1, 1, 1 } == EdgeInsets { 2, 11, 3, 16 });
    static_assert(insets - EdgeInsets { 1, 1, 1, 1 } == EdgeInsets { 0, 9, 1, 14 });
    // What remains of a length after the insets on that axis: 100 - 25 = 75. It is not clamped, so
    // a length of 10 gives -15.
    EXPECT_EQ(substractWidth(insets, 100), 75);
    EXPECT_EQ(substractWidth(insets, 10), -15);
    EXPECT_EQ(substractHeight(insets, 100), 97);
    EXPECT_EQ(maxValues(insets, { 5, 5, 5, 5 }), (EdgeInsets { 5, 10, 5, 15 }));
    EXPECT_EQ(minValues(insets, { 5, 5, 5, 5 }), (EdgeInsets { 1, 5, 2, 5 }));

    static_assert(directionalEdgeInsetsWithHorizontal(16, 4) == DirectionalEdgeInsets { 4, 16, 4, 16 });
    constexpr DirectionalEdgeInsets directional { 1, 10, 2, 15 };
    static_assert(width(directional) == 25 && height(directional) == 3);
    static_assert(directional + directionalEdgeInsetsWithValue(1) == DirectionalEdgeInsets { 2, 11, 3, 16 });
    static_assert(directional - directionalEdgeInsetsWithValue(1) == DirectionalEdgeInsets { 0, 9, 1, 14 });
    EXPECT_EQ(
        maxValues(directional, directionalEdgeInsetsWithValue(5)), (DirectionalEdgeInsets { 5, 10, 5, 15 }));
    EXPECT_EQ(
        minValues(directional, directionalEdgeInsetsWithValue(5)), (DirectionalEdgeInsets { 1, 5, 2, 5 }));
}

TEST(Geometry, InsetsSnapToThePixelsOfTheMainScreensScale)
{
    struct Case {
        double scale;
        EdgeInsets insets;
        EdgeInsets snapped;
    } cases[] = {
        { 1, { 2.5, -2.5, 0.4, 1 }, { 3, -3, 0, 1 } },
        { 2, { 0.3, 0.25, -0.25, 1.1 }, { 0.5, 0.5, -0.5, 1 } },
        { 3, { 0.5, 1.0 / 3, 0.1, -0.5 }, { 2.0 / 3, 1.0 / 3, 0, -2.0 / 3 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        UIKit::Screen::main()->setScale(c.scale);
        EXPECT_EQ(screenScaleRound(c.insets), c.snapped);
        EXPECT_EQ(UIEdgeInsetsWrapper::screenScaleRoundWithInsets(c.insets), c.snapped);
    }
    // The main screen is shared with later tests, so the scale goes back to 3.
    UIKit::Screen::main()->setScale(3);
}

// The class is looked up by text, so renaming it without keeping this name breaks the lookup at
// run time, not at compile time. The last two calls take the length before the insets, the reverse
// of the free functions, and are not clamped either: 1 - 3 = -2.
TEST(Geometry, TheInsetsWrapperIsReachedByItsRunTimeName)
{
    auto found = Foundation::classFromString("QVFrameworkCoreUI.UIEdgeInsetsWrapper");
    ASSERT_TRUE(found);
    EXPECT_TRUE(std::dynamic_pointer_cast<UIEdgeInsetsWrapper>(found->createInstance()));
    constexpr EdgeInsets insets { 1, 10, 2, 15 };
    EXPECT_EQ(UIEdgeInsetsWrapper::verticalInsetsFrom(insets), 3);
    EXPECT_EQ(UIEdgeInsetsWrapper::horizontalInsetsFrom(insets), 25);
    EXPECT_EQ(UIEdgeInsetsWrapper::substractWithWidth(100, insets), 75);
    EXPECT_EQ(UIEdgeInsetsWrapper::substractWithHeight(1, insets), -2);
}
