/*
 * Shows where a TaskLocal gets its value: from the innermost withValue in force for the running
 * operation, or else from the default made by the function given to its constructor. A new thread
 * or an async block starts without the caller's bindings, while a sync block keeps them because it
 * runs on the caller's thread.
 */
#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/TaskLocal.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Dispatch;

TEST(TaskLocal, ReadsTheDefaultOutsideAnyBindingMadeOnceOnFirstRead)
{
    std::atomic<int> made { 0 };
    TaskLocal<std::string> local([&] {
        ++made;
        return std::string("default");
    });
    EXPECT_EQ(made, 0);
    constexpr int threads = 8;
    // Lets the eight threads go together, so their first reads race and a default made twice would
    // show up in made.
    std::latch together(threads);
    // Sized beforehand so that each thread writes its own element without a lock.
    std::vector<std::string> seen(threads);
    std::vector<std::thread> readers;
    for (int i = 0; i < threads; ++i) {
        readers.emplace_back([&, i] {
            together.arrive_and_wait();
            seen[i] = local.get();
        });
    }
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(made, 1);
    for (const auto& value : seen)
        EXPECT_EQ(value, "default");
}

TEST(TaskLocal, ABindingHoldsForTheOperationAndNestsAndIsRestoredAfterAThrow)
{
    TaskLocal<int> local([] { return 0; });
    TaskLocal<int> unrelated([] { return -1; });
    std::vector<int> seen;
    // seen is filled with 1 from this binding, 2 from the inner one, -1 because unrelated is not
    // touched by local's bindings, and 1 again once the inner operation has ended.
    int result = local.withValue(1, [&] {
        seen.push_back(local.get());
        local.withValue(2, [&] {
            seen.push_back(local.get());
            seen.push_back(unrelated.get());
        });
        seen.push_back(local.get());
        return 10;
    });
    EXPECT_EQ(result, 10);
    EXPECT_EQ(seen, (std::vector<int> { 1, 2, -1, 1 }));
    EXPECT_THROW(local.withValue(3, [] { throw std::runtime_error("operation"); }), std::runtime_error);
    EXPECT_EQ(local.get(), 0);
}

TEST(TaskLocal, OtherThreadsAndPlainQueueBlocksSeeTheirOwnBinding)
{
    TaskLocal<int> local([] { return 0; });
    local.withValue(5, [&] {
        int onThread = -1;
        std::thread([&] { onThread = local.get(); }).join();
        EXPECT_EQ(onThread, 0);
        std::promise<int> inBlock;
        Queue::global()->async([&] { inBlock.set_value(local.get()); });
        // This thread is still inside the binding of 5 while it waits, so the 0 comes from the
        // block's own context and not from a binding that has ended.
        EXPECT_EQ(inBlock.get_future().get(), 0);
        // A sync block runs on the calling thread, as part of this operation.
        EXPECT_EQ(Queue::create("sync")->sync([&] { return local.get(); }), 5);
    });
}
