/*
 * Exercises a value wrapper that runs its reads and writes through a dispatch queue, either one it
 * makes from a label or one the caller supplies. wrappedValue gives the current value,
 * setWrappedValue replaces it, and modify changes it in place as one step. The threaded tests
 * depend on that single step, since a separate read and write would lose updates.
 */
#include "Platform/Dispatch/Queue.h"
#include "QVFrameworkCoreLogic/Dispatch/Synchronized.h"

#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using QVFrameworkCoreLogic::Synchronized;

TEST(Synchronized, ReadsWritesAndChangesInPlace)
{
    Synchronized<std::map<std::string, int>> table({}, "F0A5C3D2-7B5E-4C1A-9D8F-2E6B4A1C3D5E");
    EXPECT_TRUE(table.wrappedValue().empty());
    table.setWrappedValue({ { "a", 1 } });
    EXPECT_EQ(table.wrappedValue().at("a"), 1);
    // modify passes on what the change returns, here the size after the insert.
    auto size = table.modify([](auto& value) {
        value["b"] = 2;
        return value.size();
    });
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(table.wrappedValue().size(), 2u);
    EXPECT_EQ(table.flags(), Dispatch::WorkItemFlags::barrier);
    EXPECT_EQ(table.queue()->label(), "F0A5C3D2-7B5E-4C1A-9D8F-2E6B4A1C3D5E");
}

TEST(Synchronized, AChangeThatThrowsPassesItsError)
{
    Synchronized<int> value(1, "label");
    EXPECT_THROW(value.modify([](int& v) {
        v = 2;
        throw std::runtime_error("refused");
    }),
        std::runtime_error);
    EXPECT_EQ(value.wrappedValue(), 2); // what it changed before throwing stays
    // The wrapper must still be usable after the error: a queue left blocked would hang here.
    value.setWrappedValue(3);
    EXPECT_EQ(value.wrappedValue(), 3);
}

TEST(Synchronized, InPlaceInsertsFromTwoThreadsKeepEveryKey)
{
    Synchronized<std::map<std::string, int>> table({}, "two-writers");
    constexpr int perThread = 500;
    auto writer = [&](const std::string& prefix) {
        // The prefixes keep the keys of the two writers apart, so 2 * 500 entries must remain; a
        // smaller count means one insert overwrote another's.
        for (int i = 0; i < perThread; ++i)
            table.modify([&](auto& value) { value[prefix + std::to_string(i)] = i; });
    };
    std::thread a(writer, "a");
    std::thread b(writer, "b");
    a.join();
    b.join();
    auto value = table.wrappedValue();
    EXPECT_EQ(value.size(), 2u * perThread);
    EXPECT_TRUE(value.count("a0") && value.count("b499"));
}

TEST(Synchronized, BarrierWritesAreExclusiveOnACallersConcurrentQueue)
{
    auto queue = Dispatch::Queue::create("concurrent", Dispatch::Queue::Attributes::concurrent);
    Synchronized<long> counter(0, queue, Dispatch::WorkItemFlags::barrier);
    std::atomic<bool> sawTorn { false };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                // Four threads add 300 each, so the final count is 1200. The counter starts at 0
                // and only grows, so a negative read could not be a real value.
                counter.modify([](long& v) { ++v; });
                if (counter.wrappedValue() < 0)
                    sawTorn = true;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter.wrappedValue(), 1200);
    EXPECT_FALSE(sawTorn);
}

TEST(SynchronizedDeathTest, AChangeThatUsesItsOwnWrapperStopsInsteadOfHanging)
{
    // The change runs on the wrapper's queue and then asks that queue for the value, so it would
    // wait for itself. The process must stop with a message instead, which is why this runs as a
    // death test.
    EXPECT_DEATH(
        {
            Synchronized<int> value(0, "reentrant");
            value.modify([&](int&) { return value.wrappedValue(); });
        },
        "would wait forever");
}
