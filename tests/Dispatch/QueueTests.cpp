/*
 * Exercises queues, work items, timers and the main loop together. Many tests submit blocks with
 * async and then call sync with an empty block, which returns once the earlier blocks are done;
 * only then are the locals that the blocks changed read. Work for the main queue needs the main
 * thread to run its loop, through runUntilIdle, runUntil or the fake clock's advance. The timer
 * tests create a FakeClock before they schedule, so that 900 seconds pass without waiting.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Testing/FakeClock.h"

#include <atomic>
#include <cmath>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Dispatch;
using namespace std::chrono_literals;

TEST(SerialQueue, RunsBlocksOneAtATimeInOrder)
{
    auto queue = Queue::create("serial");
    std::vector<int> order;
    std::atomic<int> inside { 0 };
    bool overlapped = false;
    for (int i = 0; i < 200; ++i) {
        queue->async([&, i] {
            // fetch_add returns the count before the addition: anything but 0 means that another
            // block is inside. The plain bool and vector rely on the queue keeping blocks apart.
            if (inside.fetch_add(1) != 0)
                overlapped = true;
            order.push_back(i);
            inside.fetch_sub(1);
        });
    }
    // Waits its turn behind the 200 blocks, which makes order and overlapped final before they are
    // read.
    queue->sync([] {});
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_FALSE(overlapped);
}

TEST(SerialQueue, SyncRunsOnTheCallingThreadAfterEarlierBlocksAndReturnsItsValue)
{
    auto queue = Queue::create("serial");
    std::promise<void> release;
    auto released = release.get_future().share();
    bool earlierDone = false;
    queue->async([&, released] {
        released.wait();
        earlierDone = true;
    });
    // The release has to come from another thread, since this one waits in sync below until the
    // earlier block is done. The short sleep makes it likely that sync is called while that block
    // still waits.
    std::thread releaser([&] {
        std::this_thread::sleep_for(10ms);
        release.set_value();
    });
    auto caller = std::this_thread::get_id();
    auto [value, thread, sawEarlier]
        = queue->sync([&] { return std::tuple(42, std::this_thread::get_id(), earlierDone); });
    releaser.join();
    EXPECT_EQ(value, 42);
    EXPECT_EQ(thread, caller);
    EXPECT_TRUE(sawEarlier);
}

TEST(SerialQueue, SyncRethrowsTheBlocksErrorAndTheQueueKeepsWorking)
{
    auto queue = Queue::create("serial");
    EXPECT_THROW(queue->sync([]() -> int { throw std::runtime_error("boom"); }), std::runtime_error);
    // Shows that the throwing block did not leave the queue held, in which case this call would
    // wait forever.
    EXPECT_EQ(queue->sync([] { return 7; }), 7);
}

TEST(SerialQueue, KnowsWhenItIsCurrent)
{
    auto queue = Queue::create("serial");
    auto other = Queue::create("other");
    EXPECT_FALSE(queue->isCurrent());
    // The block runs on the test's own thread, where isCurrent was false a line earlier, so the
    // answer depends on the queue whose block is running and not on the thread.
    auto [inQueue, inOther] = queue->sync([&] { return std::pair(queue->isCurrent(), other->isCurrent()); });
    EXPECT_TRUE(inQueue);
    EXPECT_FALSE(inOther);
}

TEST(ConcurrentQueue, BarrierWaitsForEarlierBlocksAndRunsAlone)
{
    auto queue = Queue::create("concurrent", Queue::Attributes::concurrent);
    std::atomic<int> running { 0 };
    std::atomic<int> readersDone { 0 };
    std::atomic<bool> overlapped { false };
    for (int i = 0; i < 8; ++i) {
        queue->async([&] {
            running.fetch_add(1);
            // Each plain block waits (a bounded while) to meet another one: they may overlap.
            auto giveUp = std::chrono::steady_clock::now() + 5s;
            // The readersDone test lets a late block go when the others have already left; without
            // it the last one could spin for the full five seconds with nobody to meet.
            while (running.load() < 2 && readersDone.load() == 0 && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();
            if (running.load() >= 2)
                overlapped = true;
            running.fetch_sub(1);
            readersDone.fetch_add(1);
        });
    }
    int doneAtBarrier = -1;
    int runningAtBarrier = -1;
    // As a barrier this block starts after all eight plain blocks have ended, hence 8 done and 0
    // running. The second barrier below waits for this one in turn, so the plain ints can be read
    // afterwards.
    queue->async(
        [&] {
            runningAtBarrier = running.load();
            doneAtBarrier = readersDone.load();
        },
        WorkItemFlags::barrier);
    queue->sync([] {}, WorkItemFlags::barrier);
    EXPECT_EQ(doneAtBarrier, 8);
    EXPECT_EQ(runningAtBarrier, 0);
    EXPECT_TRUE(overlapped) << "plain blocks of a concurrent queue overlap";
}

TEST(WorkItem, CancelledBeforeItRunsNeverRuns)
{
    auto queue = Queue::create("serial");
    std::atomic<bool> ran { false };
    auto item = WorkItem::create([&] { ran = true; });
    // Cancelling before the item is queued leaves no race with the queue's thread. The item is
    // still submitted, and passed over when its turn comes.
    item->cancel();
    queue->async(item);
    queue->sync([] {});
    EXPECT_FALSE(ran);
}

TEST(MainQueue, BlocksRunWhenTheLoopIsPumpedOnTheMainThread)
{
    ASSERT_TRUE(MainLoop::isMainThread());
    bool ran = false;
    Queue::main()->async([&] { ran = MainLoop::isMainThread(); });
    // async only queues the block, even when called on the main thread. runUntilIdle then runs it
    // and returns how many blocks it ran.
    EXPECT_FALSE(ran);
    EXPECT_EQ(MainLoop::runUntilIdle(), 1u);
    EXPECT_TRUE(ran);
}

TEST(MainQueue, SyncFromAnotherThreadRunsOnTheMainThread)
{
    std::atomic<bool> done { false };
    bool onMain = false;
    std::thread worker([&] {
        onMain = Queue::main()->sync([] { return MainLoop::isMainThread(); });
        done = true;
    });
    // The worker waits in sync until this thread runs the main loop, so the loop must turn before
    // the join; joining first would leave both threads waiting for each other.
    EXPECT_TRUE(MainLoop::runUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_TRUE(onMain);
}

TEST(Timers, DelayedWorkFiresOnTheFakeClockWithoutSleeping)
{
    Testing::FakeClock clock;
    std::vector<std::string> fired;
    Queue::main()->asyncAfter(900s, [&] { fired.push_back("900s"); });
    Queue::main()->asyncAfter(1s, [&] {
        fired.push_back("1s");
        // Scheduled while the clock stands at 1 s, so it falls due at 1 s + 1 s = 2 s.
        Queue::main()->asyncAfter(1s, [&] { fired.push_back("2s"); });
    });
    clock.advance(999ms);
    EXPECT_TRUE(fired.empty());
    clock.advance(1ms);
    EXPECT_EQ(fired, std::vector<std::string>({ "1s" }));
    clock.advance(1s);
    EXPECT_EQ(fired, std::vector<std::string>({ "1s", "2s" }));
    // The steps add up to 0.999 + 0.001 + 1 + 898 = 900 s exactly, so a block fires when its time
    // is reached, not only once it is passed.
    clock.advance(898s);
    EXPECT_EQ(fired, std::vector<std::string>({ "1s", "2s", "900s" }));
}

TEST(Timers, DelayedWorkOnABackgroundQueueRunsThere)
{
    Testing::FakeClock clock;
    auto queue = Queue::create("background");
    std::atomic<bool> onQueue { false };
    queue->asyncAfter(5s, [&] { onQueue = queue->isCurrent(); });
    clock.advance(5s);
    // Advancing the clock makes the block due, but it runs on the queue; this waits for it before
    // onQueue is read.
    queue->sync([] {});
    EXPECT_TRUE(onQueue);
}

TEST(Clock, SecondsConversionClampsNegativeNaNAndHugeValues)
{
    EXPECT_EQ(Clock::fromSeconds(-1), Duration::zero());
    EXPECT_EQ(Clock::fromSeconds(std::nan("")), Duration::zero());
    // A value too large to represent must stay large: wrapping to a negative duration or falling
    // to zero would fail this comparison.
    EXPECT_GT(Clock::fromSeconds(1e300), Clock::fromSeconds(1e9));
    EXPECT_EQ(Clock::fromSeconds(1.5), 1500ms);
}

TEST(MainActorDeathTest, OffTheMainThreadStopsWithTheFixedText)
{
    // The block runs in a child process because the failed precondition ends the program. The
    // expected text is a regular expression, hence the escaped full stop.
    EXPECT_DEATH(
        {
            std::thread worker([] { MainActor::preconditionIsolated(); });
            worker.join();
        },
        "Incorrect actor executor assumption; Expected same executor as MainActor\\.");
}
