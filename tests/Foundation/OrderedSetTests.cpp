/*
 * Checks that OrderedSet keeps the first occurrence of each element in insertion order, and that
 * positions outside the set throw.
 */
#include "Platform/Foundation/Runtime/OrderedSet.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace Foundation;

TEST(OrderedSet, KeepsDistinctElementsInOrder)
{
    OrderedSet<std::string> set { "b", "a", "b" };
    EXPECT_EQ(set.array(), (std::vector<std::string> { "b", "a" }));
    set.insertObject("c", 0);
    set.insertObject("a", 0); // already there: unchanged
    set.addObject("d");
    EXPECT_EQ(set.array(), (std::vector<std::string> { "c", "b", "a", "d" }));
    EXPECT_EQ(set.indexOfObject("a"), 2u);
    EXPECT_EQ(set.indexOfObject("z"), std::nullopt);
    set.removeObjectAtIndex(1);
    set.removeObject("d");
    EXPECT_EQ(set.array(), (std::vector<std::string> { "c", "a" }));
    EXPECT_FALSE(set.containsObject("b"));
    EXPECT_THROW(set.objectAtIndex(2), std::out_of_range);
    // Two elements are left, so 3 lies beyond even the position after the last one.
    EXPECT_THROW(set.insertObject("x", 3), std::out_of_range);
    EXPECT_THROW(set.removeObjectAtIndex(2), std::out_of_range);
}

TEST(OrderedSet, TellsObjectsApartByIdentity)
{
    auto first = std::make_shared<int>(1);
    // Shared pointers compare by address, so twin counts as a second element although both point
    // to a 1.
    auto twin = std::make_shared<int>(1);
    OrderedSet<std::shared_ptr<int>> set { first, twin, first };
    EXPECT_EQ(set.count(), 2u);
}
