/*
 * Checks on which thread and at what moment `DispatchTools` runs a block, and that a cancelled
 * block does not run. The test thread acts as the main thread, so queued main blocks wait until
 * the test drives `MainLoop`. Delays follow a `FakeClock` that the test advances by hand, which
 * avoids real waiting. Background blocks run on other threads, so the tests wait for their results
 * with `runUntil` and share them through atomics.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Testing/FakeClock.h"
#include "QVFrameworkCoreLogic/Dispatch/DispatchTools.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>

using Dispatch::MainLoop;
using QVFrameworkCoreLogic::DispatchTools;
using QVFrameworkCoreLogic::QVCancelledFlag;

TEST(QVCancelledFlag, StartsUncancelledAndOnlyAssignmentResetsIt)
{
    auto flag = QVCancelledFlag::create();
    EXPECT_FALSE(flag->isCancelled());
    flag->cancel();
    EXPECT_TRUE(flag->isCancelled());
    flag->cancel();
    EXPECT_TRUE(flag->isCancelled());
    flag->setIsCancelled(false);
    EXPECT_FALSE(flag->isCancelled());
}

TEST(DispatchTools, OnMainRunsTheBlockLaterOnTheMainThread)
{
    bool ran = false;
    DispatchTools::onMain([&] { ran = MainLoop::isMainThread(); });
    // Still false although the caller is on the main thread: the block is queued and not run in
    // place.
    EXPECT_FALSE(ran);
    MainLoop::runUntilIdle();
    EXPECT_TRUE(ran);
}

TEST(DispatchTools, DelayedWorkRunsOnceItsDelayHasPassed)
{
    Testing::FakeClock clock;
    int mainRuns = 0;
    std::atomic<int> backgroundRuns { 0 };
    std::atomic<bool> backgroundOffMain { false };
    DispatchTools::onMain(0.5, [&] { ++mainRuns; });
    DispatchTools::onBackground(0.5, [&] {
        // Stored before the count goes up, because the wait below ends as soon as it sees a count
        // of 1.
        backgroundOffMain = !MainLoop::isMainThread();
        ++backgroundRuns;
    });
    clock.advanceSeconds(0.4);
    EXPECT_EQ(mainRuns, 0);
    EXPECT_EQ(backgroundRuns, 0);
    // 0.4 + 0.1 reaches the delay of 0.5 seconds. The main block has run when this call returns,
    // while the background block may still be on its way and is waited for.
    clock.advanceSeconds(0.1);
    EXPECT_EQ(mainRuns, 1);
    EXPECT_TRUE(MainLoop::runUntil([&] { return backgroundRuns == 1; }));
    EXPECT_TRUE(backgroundOffMain);
}

TEST(DispatchTools, OnBackgroundRunsOffTheMainThread)
{
    std::atomic<bool> done { false };
    std::atomic<bool> offMain { false };
    DispatchTools::onBackground([&] {
        offMain = !MainLoop::isMainThread();
        done = true;
    });
    EXPECT_TRUE(MainLoop::runUntil([&] { return done.load(); }));
    EXPECT_TRUE(offMain);
}

TEST(DispatchTools, CancellingBeforeTheDelayKeepsTheBlockFromRunning)
{
    Testing::FakeClock clock;
    bool ran = false;
    auto flag = DispatchTools::cancellableOnMain(0.5, [&] { ran = true; });
    ASSERT_TRUE(flag);
    EXPECT_FALSE(flag->isCancelled());
    flag->cancel();
    // Goes well past the delay, so a block that ignored the flag would have run by now.
    clock.advanceSeconds(1.0);
    EXPECT_FALSE(ran);
}

TEST(DispatchTools, AnUncancelledBlockRunsAndALaterCancelHasNoEffect)
{
    Testing::FakeClock clock;
    int runs = 0;
    auto flag = DispatchTools::cancellableOnMain(0.5, [&] { ++runs; });
    clock.advanceSeconds(0.49);
    EXPECT_EQ(runs, 0);
    clock.advanceSeconds(0.01);
    EXPECT_EQ(runs, 1);
    flag->cancel();
    clock.advanceSeconds(1.0);
    EXPECT_EQ(runs, 1);
}

TEST(DispatchTools, CancellableBackgroundWorkHonoursTheFlagAndReleasesTheBlock)
{
    Testing::FakeClock clock;
    std::atomic<int> runs { 0 };
    // Each token is moved into its block, which leaves the block as its owner, so the weak pointer
    // expires when the block is destroyed. This gives the test something to wait for even with the
    // cancelled block, which never changes `runs`.
    auto cancelledToken = std::make_shared<int>(0);
    auto keptToken = std::make_shared<int>(0);
    std::weak_ptr<int> cancelledStep = cancelledToken;
    std::weak_ptr<int> keptStep = keptToken;
    auto cancelled
        = DispatchTools::cancellableOnBackground(0.5, [&runs, token = std::move(cancelledToken)] { ++runs; });
    auto kept
        = DispatchTools::cancellableOnBackground(0.5, [&runs, token = std::move(keptToken)] { runs += 10; });
    cancelled->cancel();
    clock.advanceSeconds(0.5);
    // Each step holds its block until it has run (or skipped it).
    EXPECT_TRUE(MainLoop::runUntil([&] { return cancelledStep.expired() && keptStep.expired(); }));
    // The cancelled block would add 1 and the kept one adds 10, so 10 means that only the kept one
    // ran.
    EXPECT_EQ(runs, 10);
}

TEST(DispatchTools, OnMainSyncOnTheMainThreadRunsAtOnceWithoutAQueueHop)
{
    MainLoop::runUntilIdle();
    auto pendingBefore = MainLoop::pendingCount();
    // The main thread cannot wait for its own queue, so a call made on it has to run the block in
    // place.
    int value = DispatchTools::onMainSync([] { return MainLoop::isMainThread() ? 42 : -1; });
    EXPECT_EQ(value, 42);
    EXPECT_EQ(MainLoop::pendingCount(), pendingBefore);
    bool ran = false;
    DispatchTools::onMainSync([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_THROW(
        DispatchTools::onMainSync([]() -> int { throw std::runtime_error("refused"); }), std::runtime_error);
}

TEST(DispatchTools, OnMainSyncFromAnotherThreadWaitsForTheMainThread)
{
    std::atomic<bool> done { false };
    // Plain `bool` is enough for these two, since they are read only after `join`.
    bool ranOnMain = false;
    bool errorPassed = false;
    std::thread caller([&] {
        ranOnMain = DispatchTools::onMainSync([] { return MainLoop::isMainThread(); });
        try {
            // The error is thrown on the main thread and must come out of the waiting call on this
            // one.
            DispatchTools::onMainSync([]() -> int { throw std::runtime_error("refused"); });
        } catch (const std::runtime_error&) {
            errorPassed = true;
        }
        done = true;
    });
    // The loop has to be driven before the join: the caller waits for blocks that run on this
    // thread, so joining first would leave both threads waiting for each other.
    EXPECT_TRUE(MainLoop::runUntil([&] { return done.load(); }));
    caller.join();
    EXPECT_TRUE(ranOnMain);
    EXPECT_TRUE(errorPassed);
}

TEST(DispatchToolsDeathTest, MainThreadCodeOffTheMainThreadStops)
{
    // The thread is started inside the statement so that it runs in the child process that is
    // expected to stop.
    EXPECT_DEATH(
        {
            std::thread other([] { Dispatch::MainActor::assumeIsolated([] { return 0; }); });
            other.join();
        },
        "Incorrect actor executor assumption; Expected same executor as MainActor\\.");
}
