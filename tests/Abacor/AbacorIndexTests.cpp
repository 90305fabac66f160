/*
 * Pins down how AbacorIndex, a pair of item index and offset, is ordered, moved and compared. The
 * item index decides the order first and the offset breaks ties. Both parts stop at zero when a
 * constructor or a move would take them lower, and moving one part leaves the other alone.
 */
#include "Abacor/Sources/Engine/Core/AbacorIndex.h"

#include <gtest/gtest.h>
#include <limits>

using Abacor::AbacorIndex;

TEST(AbacorIndex, OrdersByItemThenOffset)
{
    EXPECT_FALSE(AbacorIndex(2, 0) < AbacorIndex(1, 5));
    EXPECT_TRUE(AbacorIndex(1, 5) < AbacorIndex(2, 0));
    EXPECT_TRUE(AbacorIndex(1, 2) < AbacorIndex(1, 3));
    EXPECT_TRUE(AbacorIndex(2, 0) >= AbacorIndex(1, 5));
    EXPECT_TRUE(AbacorIndex(1, 2) <= AbacorIndex(1, 2));
    EXPECT_EQ(AbacorIndex(1, 2), AbacorIndex(1, 2));
    EXPECT_FALSE(AbacorIndex(1, 2) < AbacorIndex(1, 2));
    EXPECT_FALSE(AbacorIndex(1, 2) > AbacorIndex(1, 2));
    // The two forms of one boundary are distinct positions.
    EXPECT_NE(AbacorIndex(1, 3), AbacorIndex(2, 0));
}

TEST(AbacorIndex, NeverGoesBelowZero)
{
    AbacorIndex clamped(-3, -1);
    EXPECT_TRUE(clamped.isZero());
    EXPECT_EQ(clamped, AbacorIndex::zero());
    EXPECT_EQ(AbacorIndex(2, 3).indexByAddingOffset(-5), AbacorIndex(2, 0));
    EXPECT_EQ(AbacorIndex(2, 3).indexByAddingItemIndex(-5), AbacorIndex(0, 3));
    EXPECT_EQ(AbacorIndex(2, 3).indexByAddingItemIndex(4), AbacorIndex(6, 3));
    EXPECT_EQ(AbacorIndex(2, 3).indexWithItemIndex(-1), AbacorIndex(0, 3));
    EXPECT_EQ(AbacorIndex(2, 3).indexWithOffset(7), AbacorIndex(2, 7));
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    // Adding past the largest 64-bit value stays at that value instead of overflowing, which would
    // be undefined for a signed integer.
    EXPECT_EQ(AbacorIndex(0, most).indexByAddingOffset(1).offset(), most);
    EXPECT_EQ(AbacorIndex(0, 5).indexByAddingOffset(std::numeric_limits<std::int64_t>::min()).offset(), 0);
    EXPECT_FALSE(AbacorIndex(0, 1).isZero());
    EXPECT_EQ(&AbacorIndex::zero(), &AbacorIndex::zero());
}

TEST(AbacorIndex, DescriptionAndEquality)
{
    EXPECT_EQ(AbacorIndex(3, 1).description(), "AbacorIndex: itemIndex: 3, offset: 1");
    AbacorIndex index(3, 1);
    AbacorIndex same(3, 1);
    AbacorIndex other(3, 2);
    EXPECT_TRUE(index.isEqual(&same));
    EXPECT_FALSE(index.isEqual(&other));
    EXPECT_FALSE(index.isEqual(nullptr));
    struct NotAnIndex : Foundation::Object {
    } notAnIndex;
    // Equality takes any Foundation::Object pointer, so null and an object of an unrelated class
    // must compare unequal.
    EXPECT_FALSE(index.isEqual(&notAnIndex));
}
