/*
 * Checks a table that lists shared objects without owning them. Entries are matched by object
 * identity, keep the order of insertion and disappear once the last owner lets go. Walking the
 * table goes over a snapshot of strong references, which lets the loop body add, remove or release
 * objects; the last test does this from four threads at once.
 */
#include "QVFrameworkCoreLogic/Dispatch/WeakHashTable.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using QVFrameworkCoreLogic::WeakHashTable;

namespace {

// Tables hold class-bound interfaces: an abstract observer type.
class Observer {
public:
    virtual ~Observer() = default;
    virtual void notify() = 0;
};

class CountingObserver final : public Observer {
public:
    explicit CountingObserver(int value = 0)
        : m_value(value)
    { }
    void notify() override { ++m_calls; }
    int calls() const { return m_calls; }
    // Two observers made with the same value are equal yet distinct, which lets the tests tell
    // identity from equality.
    bool operator==(const CountingObserver& other) const { return m_value == other.m_value; }

private:
    int m_value;
    int m_calls = 0;
};

// The result holds plain addresses without ownership, fit for comparing identity and order but not
// for use after the objects' owners are gone.
std::vector<Observer*> raw(const std::vector<std::shared_ptr<Observer>>& objects)
{
    std::vector<Observer*> out;
    for (const auto& object : objects)
        out.push_back(object.get());
    return out;
}

} // namespace

TEST(WeakHashTable, ListsAnObjectOnceByIdentityInOrder)
{
    WeakHashTable<Observer> table;
    auto first = std::make_shared<CountingObserver>(1);
    auto equalButDistinct = std::make_shared<CountingObserver>(1);
    table.add(first);
    table.add(first);
    table.add(equalButDistinct);
    // Three adds give two entries: the second add of first is ignored, while the equal but
    // distinct object gets its own place after it.
    EXPECT_EQ(table.count(), 2u);
    EXPECT_EQ(raw(table.allObjects()), (std::vector<Observer*> { first.get(), equalButDistinct.get() }));
    EXPECT_TRUE(table.contains(first));
    table.remove(first);
    EXPECT_FALSE(table.contains(first));
    EXPECT_TRUE(table.contains(equalButDistinct));
}

TEST(WeakHashTable, RemovingAnObjectThatIsNotListedChangesNothing)
{
    WeakHashTable<Observer> table;
    auto listed = std::make_shared<CountingObserver>();
    auto other = std::make_shared<CountingObserver>();
    table.add(listed);
    table.remove(other);
    table.remove(nullptr);
    EXPECT_EQ(raw(table.allObjects()), std::vector<Observer*> { listed.get() });
}

TEST(WeakHashTable, NeverKeepsObjectsAliveAndDropsThemWhenTheyGo)
{
    WeakHashTable<Observer> table;
    auto kept = std::make_shared<CountingObserver>();
    std::weak_ptr<CountingObserver> watch;
    {
        auto released = std::make_shared<CountingObserver>();
        watch = released;
        table.add(released);
        table.add(kept);
    }
    // The block held the only owner, so expiry here shows that add took no strong reference.
    EXPECT_TRUE(watch.expired());
    // allObjects skips the released object even before any compaction.
    EXPECT_EQ(raw(table.allObjects()), std::vector<Observer*> { kept.get() });
    EXPECT_EQ(table.count(), 1u);
    kept.reset();
    EXPECT_EQ(table.count(), 0u);
    int walked = 0;
    for (const auto& object : table) {
        (void)object;
        ++walked;
    }
    EXPECT_EQ(walked, 0);
}

TEST(WeakHashTable, AnObjectAtTheAddressOfAReleasedOneIsANewEntry)
{
    WeakHashTable<Observer> table;
    auto first = std::make_shared<CountingObserver>();
    table.add(first);
    first.reset();
    // Whatever address the allocator hands out, a live object is never taken for a gone one.
    auto second = std::make_shared<CountingObserver>();
    // The new object may land at the freed address, so an address match alone must not count as
    // being listed.
    EXPECT_FALSE(table.contains(second));
    table.add(second);
    EXPECT_EQ(table.count(), 1u);
    EXPECT_TRUE(table.contains(second));
}

TEST(WeakHashTable, WalkIsASnapshotThatMayChangeTheTable)
{
    WeakHashTable<Observer> table;
    auto a = std::make_shared<CountingObserver>();
    auto b = std::make_shared<CountingObserver>();
    auto c = std::make_shared<CountingObserver>();
    auto late = std::make_shared<CountingObserver>();
    table.add(a);
    table.add(b);
    table.add(c);
    std::vector<Observer*> walked;
    // The loop visits a, b and c although b is removed and late is added on the first pass, since
    // the snapshot was taken before. Adding late again on the next two passes changes nothing.
    // Afterwards a and late remain: b was removed, and c lost its last owner when the snapshot
    // went.
    for (const auto& object : table) {
        walked.push_back(object.get());
        // Calls made while walking run outside the lock: they may change the table freely.
        table.remove(b);
        table.add(late);
        object->notify();
        c.reset(); // the snapshot keeps c alive until the walk ends
    }
    EXPECT_EQ(walked.size(), 3u);
    EXPECT_EQ(raw(table.allObjects()), (std::vector<Observer*> { a.get(), late.get() }));
}

TEST(WeakHashTable, RemoveAllEmptiesTheTable)
{
    WeakHashTable<Observer> table;
    auto a = std::make_shared<CountingObserver>();
    table.add(a);
    table.removeAll();
    EXPECT_EQ(table.count(), 0u);
    EXPECT_TRUE(table.allObjects().empty());
    table.add(a);
    EXPECT_EQ(table.count(), 1u);
}

TEST(WeakHashTable, ConcurrentAddsRemovesWalksAndReleasesStayConsistent)
{
    WeakHashTable<Observer> table;
    std::vector<std::shared_ptr<CountingObserver>> stable;
    for (int i = 0; i < 8; ++i) {
        stable.push_back(std::make_shared<CountingObserver>(i));
        table.add(stable.back());
    }
    std::atomic<bool> failed { false };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                auto transient = std::make_shared<CountingObserver>(100 + i);
                table.add(transient);
                std::size_t seen = 0;
                for (const auto& object : table) {
                    // A null here would mean that an object died between being listed and being
                    // held by the snapshot.
                    if (!object)
                        failed = true;
                    ++seen;
                }
                // Other threads' transient objects may push the number above 8, but the stable
                // ones are held throughout, so fewer than 8 means a lost entry.
                if (seen < stable.size())
                    failed = true;
                if (i % 2)
                    table.remove(transient);
                // Otherwise the transient object is released while still listed.
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_FALSE(failed);
    // With the threads joined, the transient objects have gone, by removal on odd rounds and by
    // release on even ones, so only the 8 stable objects count.
    EXPECT_EQ(table.count(), stable.size());
}
