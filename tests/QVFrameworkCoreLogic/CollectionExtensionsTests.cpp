/*
 * Checks the helpers that read, insert, add and remove elements of arrays, ordered sets and sets
 * without leaving the valid range. They answer a bad index or an absent object with false, nullopt
 * or a null pointer and leave the container as it was. Most tests use shared pointers to strings,
 * so that "the same object" and "an equal text" can be told apart; plain integers and optionals
 * cover elements compared by value.
 */
#include "QVFrameworkCoreLogic/Extensions/CollectionExtensions.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

using namespace QVFrameworkCoreLogic;
using Foundation::OrderedSet;

namespace {
using Object = std::shared_ptr<std::string>;
// Each call makes a new object, so two results with the same text are still unequal as pointers.
Object object(const char* text)
{
    return std::make_shared<std::string>(text);
}
} // namespace

TEST(ArrayExtensions, ObjectAtIndexChecksTheRange)
{
    std::vector<int> array { 10, 20, 30 };
    EXPECT_EQ(qvObject(array, 0), 10);
    EXPECT_EQ(qvObject(array, 3), std::nullopt);
    EXPECT_EQ(qvObject(array, -1), std::nullopt);
    // The largest 64-bit value and, below it, 2^63, the first one that no longer fits a signed
    // 64-bit integer: neither may wrap round into a valid index.
    EXPECT_EQ(qvObject(array, static_cast<std::uint64_t>(-1)), std::nullopt);
    EXPECT_EQ(qvObject(array, std::uint64_t(1) << 63), std::nullopt);
    EXPECT_EQ(qvObject(std::vector<int> {}, 0u), std::nullopt);
    std::deque<Object> objects { object("a") };
    EXPECT_EQ(*qvObject(objects, 0), "a");
    // For pointer elements a null pointer says "nothing there", where integers give nullopt.
    EXPECT_EQ(qvObject(objects, 1), nullptr);
}

TEST(ArrayExtensions, InsertAppendsBeyondTheEndAndRefusesAbsentObjectsAndNegativeIndexes)
{
    std::vector<Object> array { object("a"), object("b") };
    Object c = object("c");
    // Index 7 in an array of two appends and leaves no gap.
    EXPECT_TRUE(qvInsert(array, c, 2 + 5));
    EXPECT_EQ(array.back(), c);
    EXPECT_TRUE(qvInsert(array, object("first"), 0));
    EXPECT_EQ(*array.front(), "first");
    EXPECT_FALSE(qvInsert(array, nullptr, 1));
    EXPECT_FALSE(qvInsert(array, object("x"), -1));
    // A -1 that was converted to size_t is refused like the negative index it came from, although
    // as a number it lies far beyond the end, where 7 was accepted.
    EXPECT_FALSE(qvInsert(array, object("x"), static_cast<std::size_t>(-1)));
    EXPECT_EQ(array.size(), 4u);
}

TEST(ArrayExtensions, RemoveAddAndInsertRelativeToAReference)
{
    Object a = object("a");
    Object b = object("b");
    std::vector<Object> array { a, b };
    EXPECT_FALSE(qvRemoveObject(array, 2));
    EXPECT_FALSE(qvRemoveObject(array, -1));
    EXPECT_FALSE(qvAdd(array, nullptr));
    EXPECT_TRUE(qvAdd(array, object("c")));

    Object afterLast = object("after last");
    // The reference object is taken from the very array that grows.
    EXPECT_TRUE(qvInsertAfter(array, afterLast, array.back()));
    EXPECT_EQ(array.back(), afterLast);
    Object beforeB = object("before b");
    EXPECT_TRUE(qvInsertBefore(array, beforeB, b));
    EXPECT_EQ(array[1], beforeB);
    EXPECT_FALSE(qvInsertAfter(array, object("x"), object("b"))); // an equal text, but not the same object
    EXPECT_FALSE(qvInsertBefore(array, nullptr, a));
    EXPECT_FALSE(qvInsertBefore(array, object("x"), nullptr));
    EXPECT_TRUE(qvRemoveObject(array, 0u));
    EXPECT_EQ(array.front(), beforeB);
    // The array had reached five elements (a, before b, b, c, after last) before its first was
    // removed.
    EXPECT_EQ(array.size(), 4u);

    std::vector<int> numbers { 1, 2, 2 };
    EXPECT_TRUE(qvInsertAfter(numbers, 9, 2)); // after the first equal element
    EXPECT_EQ(numbers, (std::vector<int> { 1, 2, 9, 2 }));
}

TEST(OrderedSetExtensions, BehaveAsTheArrayOnes)
{
    Object a = object("a");
    Object b = object("b");
    OrderedSet<Object> set { a, b };
    EXPECT_EQ(objectAtIndex(set, 1), b);
    EXPECT_EQ(objectAtIndex(set, 2), nullptr);
    EXPECT_EQ(objectAtIndex(set, static_cast<std::size_t>(-1)), nullptr);

    Object c = object("c");
    // As with arrays, 7 lies beyond the end and the object is appended.
    EXPECT_TRUE(insertObject(set, c, 2 + 5));
    EXPECT_EQ(set.array().back(), c);
    EXPECT_FALSE(insertObject(set, nullptr, 0));
    EXPECT_FALSE(insertObject(set, object("x"), -1));
    EXPECT_TRUE(addObject(set, a)); // already held: true, unchanged
    EXPECT_FALSE(addObject(set, nullptr));
    EXPECT_EQ(set.count(), 3u);

    Object beforeA = object("before a");
    EXPECT_TRUE(insertObjectBefore(set, beforeA, a));
    Object afterC = object("after c");
    EXPECT_TRUE(insertObjectAfter(set, afterC, c));
    // The text equals that of a member, but the pointer does not, so no position is found.
    EXPECT_FALSE(insertObjectAfter(set, object("x"), object("c")));
    EXPECT_EQ(set.array(), (std::vector<Object> { beforeA, a, b, c, afterC }));

    EXPECT_FALSE(removeObject(set, 5));
    EXPECT_FALSE(removeObject(set, -1));
    EXPECT_TRUE(removeObject(set, 0));
    EXPECT_EQ(set.count(), 4u);
}

TEST(SetExtensions, AddAndRemoveMembers)
{
    std::unordered_set<std::string> set { "a" };
    EXPECT_TRUE(addObject(set, "b"));
    // True says that the set now holds the member, not that it was newly inserted; removal differs
    // and gives false for a member that was not there.
    EXPECT_TRUE(addObject(set, "b"));
    EXPECT_FALSE(removeObject(set, "z"));
    EXPECT_TRUE(removeObject(set, "a"));
    EXPECT_EQ(set, (std::unordered_set<std::string> { "b" }));

    std::set<std::optional<int>> optionals;
    // In a set of optionals nullopt stands for an absent object, so it is refused and never
    // becomes a member.
    EXPECT_FALSE(addObject(optionals, std::nullopt));
    EXPECT_TRUE(addObject(optionals, 1));
    EXPECT_FALSE(removeObject(optionals, std::nullopt));
    EXPECT_EQ(optionals.size(), 1u);
}
