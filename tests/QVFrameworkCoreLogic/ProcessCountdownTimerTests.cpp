/*
 * Checks a timer that runs an operation and gives back a future, which ends with the first of
 * three events: a reported success or failure, the time-out, or the release of the timer. Each
 * timer test sets up a fake clock first and moves it by hand, so no test waits for real time.
 * isReady() looks at the future without blocking, and outcome() then takes its result.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Testing/FakeClock.h"
#include "QVFrameworkCoreLogic/Timers/ProcessCountdownTimer.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <unordered_set>

using namespace QVFrameworkCoreLogic;
using namespace std::chrono_literals;

namespace {

// A wait of zero just polls, so a pending future gives false at once.
bool isReady(const std::future<void>& future)
{
    return future.wait_for(0s) == std::future_status::ready;
}

// The error the future ends with, or none when it ends normally.
std::optional<ProcessCountdownTimerError> outcome(std::future<void>& future)
{
    try {
        future.get();
        return std::nullopt;
    } catch (const ProcessCountdownTimerError& error) {
        return error;
    }
}

} // namespace

TEST(ProcessCountdownTimerError, EqualAndHashedByCase)
{
    ProcessCountdownTimerError timedOut = ProcessCountdownTimerError::timedOut;
    EXPECT_EQ(timedOut, ProcessCountdownTimerError::timedOut);
    EXPECT_NE(timedOut, ProcessCountdownTimerError::operationFailed);
    // The set is given three values, two of them equal, and must keep two. That needs equal errors
    // to have equal hashes.
    std::unordered_set<ProcessCountdownTimerError> set { timedOut, ProcessCountdownTimerError::timedOut,
        ProcessCountdownTimerError::operationFailed };
    EXPECT_EQ(set.size(), 2u);
}

TEST(ProcessCountdownTimer, OperationThatSucceedsAtOnceCancelsItsTimeOut)
{
    Testing::FakeClock clock;
    auto timer = ProcessCountdownTimer::create();
    int timedOutCalls = 0;
    // The operation runs inside this call, so success() is reported before the future has even
    // been returned.
    auto future = timer->executeOperation([&] { timer->success(); }, 5, [&] { ++timedOutCalls; });
    ASSERT_TRUE(isReady(future));
    EXPECT_EQ(outcome(future), std::nullopt);
    // Moves well past the 5 seconds, so a time-out still scheduled would fire here and be counted.
    clock.advanceSeconds(10);
    EXPECT_EQ(timedOutCalls, 0);
}

TEST(ProcessCountdownTimer, OperationThatNeverCompletesTimesOutOnTheMainThread)
{
    Testing::FakeClock clock;
    auto timer = ProcessCountdownTimer::create();
    int timedOutCalls = 0;
    bool onMainThread = false;
    auto future = timer->executeOperation([] {}, 3,
        [&] {
            ++timedOutCalls;
            onMainThread = Dispatch::MainLoop::isMainThread();
        });
    // One millisecond short of the 3 seconds nothing may happen yet, and the next step lands on
    // the limit itself.
    clock.advanceSeconds(2.999);
    EXPECT_FALSE(isReady(future));
    EXPECT_EQ(timedOutCalls, 0);
    clock.advanceSeconds(0.001);
    ASSERT_TRUE(isReady(future));
    EXPECT_EQ(outcome(future), ProcessCountdownTimerError::timedOut);
    EXPECT_EQ(timedOutCalls, 1);
    EXPECT_TRUE(onMainThread);
    timer->success(); // too late: ignored
    clock.advanceSeconds(10);
    EXPECT_EQ(timedOutCalls, 1);
}

TEST(ProcessCountdownTimer, OnlyTheFirstOutcomeCounts)
{
    Testing::FakeClock clock;
    auto timer = ProcessCountdownTimer::create();
    bool timedOutCalled = false;
    auto future = timer->executeOperation([] {}, 1, [&] { timedOutCalled = true; });
    // This first report settles the future. The later success, the other failure and the time-out
    // at 1 second must all leave it as it is, and the handler must stay uncalled.
    timer->failure(ProcessCountdownTimerError::operationFailed);
    timer->success();
    timer->failure(ProcessCountdownTimerError::timedOut);
    clock.advanceSeconds(2);
    EXPECT_EQ(outcome(future), ProcessCountdownTimerError::operationFailed);
    EXPECT_FALSE(timedOutCalled);
}

TEST(ProcessCountdownTimer, FailureCarriesTheGivenError)
{
    Testing::FakeClock clock;
    auto timer = ProcessCountdownTimer::create();
    bool timedOutCalled = false;
    // A timedOut error that the operation reports itself reaches the future like any other error,
    // but the handler belongs to the real time-out and must not run.
    auto future = timer->executeOperation(
        [&] { timer->failure(ProcessCountdownTimerError::timedOut); }, 60, [&] { timedOutCalled = true; });
    EXPECT_EQ(outcome(future), ProcessCountdownTimerError::timedOut);
    clock.advanceSeconds(61);
    EXPECT_FALSE(timedOutCalled);
}

TEST(ProcessCountdownTimer, OperationThatThrowsFails)
{
    Testing::FakeClock clock;
    auto timer = ProcessCountdownTimer::create();
    // The exception must not leave this call. It turns into operationFailed in the future, and its
    // own message is not passed on.
    auto future = timer->executeOperation([] { throw std::runtime_error("boom"); }, 1);
    ASSERT_TRUE(isReady(future));
    EXPECT_EQ(outcome(future), ProcessCountdownTimerError::operationFailed);
}

TEST(ProcessCountdownTimer, ASecondExecutionFailsAtOnceWithoutRunningItsOperation)
{
    Testing::FakeClock clock;
    auto timer = ProcessCountdownTimer::create();
    auto first = timer->executeOperation([] {}, 1);
    bool secondRan = false;
    // The first execution is still pending. The refusal must come through the new future and leave
    // the first one to time out normally.
    auto second = timer->executeOperation([&] { secondRan = true; }, 1);
    ASSERT_TRUE(isReady(second));
    EXPECT_EQ(outcome(second), ProcessCountdownTimerError::operationFailed);
    EXPECT_FALSE(secondRan);
    clock.advanceSeconds(1);
    EXPECT_EQ(outcome(first), ProcessCountdownTimerError::timedOut);

    // Even after the first execution has ended the timer takes no other, so each execution needs a
    // new timer.
    auto third = timer->executeOperation([&] { secondRan = true; }, 1);
    EXPECT_EQ(outcome(third), ProcessCountdownTimerError::operationFailed);
    EXPECT_FALSE(secondRan);
}

TEST(ProcessCountdownTimer, TimeOutsOfZeroOrLessFireAtTheNextTurnOfTheMainLoop)
{
    Testing::FakeClock clock;
    // Zero, negative values, minus infinity and NaN must all behave alike. NaN compares false with
    // everything, so a plain "less than zero" test would miss it.
    for (double timeout : { 0.0, -1e-9, -1.0, -std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::quiet_NaN() }) {
        SCOPED_TRACE(timeout);
        auto timer = ProcessCountdownTimer::create();
        int timedOutCalls = 0;
        auto future = timer->executeOperation([] {}, timeout, [&] { ++timedOutCalls; });
        EXPECT_FALSE(isReady(future)); // the operation could still report first
        // Lets the main loop run what is already due without moving the time.
        clock.advance(0s);
        ASSERT_TRUE(isReady(future));
        EXPECT_EQ(outcome(future), ProcessCountdownTimerError::timedOut);
        EXPECT_EQ(timedOutCalls, 1);
    }
}

TEST(ProcessCountdownTimer, EndlessOrHugeTimeOutsNeverFire)
{
    Testing::FakeClock clock;
    // These include values too large for a 64-bit count of nanoseconds, which ends near 9.2e18:
    // 1e10 seconds is already 1e19 of them. An overflow could turn such a time-out into one that
    // is due at once.
    for (double timeout : { std::numeric_limits<double>::infinity(), 1e300, 1e19, 1e10 }) {
        SCOPED_TRACE(timeout);
        auto timer = ProcessCountdownTimer::create();
        bool timedOutCalled = false;
        auto future = timer->executeOperation([] {}, timeout, [&] { timedOutCalled = true; });
        clock.advanceSeconds(1e6);
        EXPECT_FALSE(isReady(future));
        EXPECT_FALSE(timedOutCalled);
        // The timer must still accept a result after the long wait.
        timer->success();
        EXPECT_EQ(outcome(future), std::nullopt);
    }
}

TEST(ProcessCountdownTimer, SuccessFromAnotherThreadEndsTheWait)
{
    Testing::FakeClock clock;
    auto timer = ProcessCountdownTimer::create();
    std::thread worker;
    // The thread holds its own shared pointer to the timer, so the timer lives at least until
    // success() has returned.
    auto future = timer->executeOperation([&] { worker = std::thread([timer] { timer->success(); }); }, 30);
    worker.join();
    EXPECT_EQ(outcome(future), std::nullopt);
}

TEST(ProcessCountdownTimer, CompletionsRacingFromManyThreadsGiveOneOutcome)
{
    Testing::FakeClock clock;
    auto timer = ProcessCountdownTimer::create();
    std::atomic<int> timedOutCalls { 0 };
    // With a time-out of 0, the time-out is due as soon as the loop turns and competes with the
    // eight threads started below.
    auto future = timer->executeOperation([] {}, 0, [&] { ++timedOutCalls; });
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([timer, i] {
            if (i % 2)
                timer->success();
            else
                timer->failure(ProcessCountdownTimerError::operationFailed);
        });
    }
    clock.advance(0s);
    for (auto& thread : threads)
        thread.join();
    auto result = outcome(future);
    // The threads report success or operationFailed, so timedOut can come from the time-out alone.
    // The handler must have run once in that case and not at all otherwise.
    EXPECT_EQ(timedOutCalls.load(), result == ProcessCountdownTimerError::timedOut ? 1 : 0);
}

TEST(ProcessCountdownTimer, ReleasingTheTimerEndsTheWaitAndItsTimeOut)
{
    Testing::FakeClock clock;
    auto timer = ProcessCountdownTimer::create();
    bool timedOutCalled = false;
    auto future = timer->executeOperation([] {}, 1, [&] { timedOutCalled = true; });
    // This is the last shared pointer, as neither function passed in captures the timer. Releasing
    // it must settle the future, since a waiting caller would otherwise never wake.
    timer.reset();
    ASSERT_TRUE(isReady(future));
    EXPECT_EQ(outcome(future), ProcessCountdownTimerError::operationFailed);
    clock.advanceSeconds(2);
    EXPECT_FALSE(timedOutCalled);
}
