/*
 * Checks element access that answers out-of-range positions with an empty result, on containers
 * with and without random access, and the companion test for emptiness.
 */
#include "QVFrameworkCoreLogic/Extensions/SafeCollectionAccess.h"

#include <array>
#include <deque>
#include <forward_list>
#include <gtest/gtest.h>
#include <list>
#include <memory>
#include <string>
#include <vector>

using namespace QVFrameworkCoreLogic;

TEST(SafeCollectionAccess, GivesElementsAtValidPositionsOnly)
{
    std::vector<std::string> list { "a", "b", "c" };
    EXPECT_EQ(safe(list, 0), "a");
    EXPECT_EQ(safe(list, 2), "c");
    EXPECT_EQ(safe(list, 3), std::nullopt); // the end position
    EXPECT_EQ(safe(list, -1), std::nullopt);
    // The conversion gives the largest std::size_t, which must count as past the end and not wrap
    // round to a position before it.
    EXPECT_EQ(safe(list, static_cast<std::size_t>(-1)), std::nullopt);
    EXPECT_EQ(safe(std::vector<int> {}, 0), std::nullopt);
}

TEST(SafeCollectionAccess, WorksOnCollectionsWithoutRandomAccess)
{
    std::list<int> list { 1, 2, 3 };
    // A forward_list has no size(), so the end can be found only by walking the list.
    std::forward_list<int> forward { 1, 2, 3 };
    EXPECT_EQ(safe(list, 1), 2);
    EXPECT_EQ(safe(list, 3), std::nullopt);
    EXPECT_EQ(safe(forward, 2), 3);
    EXPECT_EQ(safe(forward, 3), std::nullopt);
    EXPECT_EQ(safe(std::deque<int> { 10, 11, 12 }, 2), 12);
    EXPECT_EQ(safe(std::array<int, 2> { 7, 8 }, 2), std::nullopt);
}

// For shared pointers the result is the pointer itself, not an optional around it. A null element
// and a missing position therefore look the same to the caller.
TEST(SafeCollectionAccess, GivesNullableElementsBackAsThemselves)
{
    std::vector<std::shared_ptr<int>> list { std::make_shared<int>(4) };
    std::shared_ptr<int> found = safe(list, 0);
    EXPECT_EQ(*found, 4);
    EXPECT_EQ(safe(list, 1), nullptr);
}

TEST(SafeCollectionAccess, IsNotEmpty)
{
    EXPECT_FALSE(isNotEmpty(std::vector<int> {}));
    EXPECT_TRUE(isNotEmpty(std::vector<int> { 1 }));
    EXPECT_TRUE(isNotEmpty(std::string("x")));
    EXPECT_FALSE(isNotEmpty(std::list<int> {}));
}
