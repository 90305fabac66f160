/*
 * Drives a timer from a clock that the tests move by hand, so readings, pauses, resets and waits
 * can be checked without real delays. Each test makes the fake clock before the timer, because a
 * timer counts from its creation and must start on the faked time. The tests then step the clock
 * and compare the reading in seconds. The last one needs a second thread, as a wait blocks its
 * caller until someone else moves the clock.
 */
#include "Platform/Testing/FakeClock.h"
#include "QVFrameworkCoreLogic/Timers/HighPrecisionTimer.h"

#include <cmath>
#include <future>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

using namespace QVFrameworkCoreLogic;
using namespace std::chrono_literals;

namespace {
constexpr double tolerance = 1e-6;
}

TEST(HighPrecisionTimer, RunsFromZeroOnTheClock)
{
    Testing::FakeClock clock;
    auto timer = HighPrecisionTimer::create();
    EXPECT_FALSE(timer->isPaused());
    EXPECT_NEAR(timer->value(), 0, tolerance);
    clock.advanceSeconds(1.5);
    EXPECT_NEAR(timer->value(), 1.5, tolerance);
}

TEST(HighPrecisionTimer, PauseFreezesAndResumeContinuesFromTheFrozenReading)
{
    Testing::FakeClock clock;
    auto timer = HighPrecisionTimer::create();
    // Left running throughout, so its lead over the timer is the total time spent paused: 3.5 -
    // 1.5 = 2 at the end.
    auto reference = HighPrecisionTimer::create();
    clock.advanceSeconds(1);
    timer->pause();
    EXPECT_TRUE(timer->isPaused());
    clock.advanceSeconds(1);
    timer->pause(); // a second pause keeps the first reading
    clock.advanceSeconds(1);
    EXPECT_NEAR(timer->value(), 1, tolerance);
    timer->resume();
    EXPECT_FALSE(timer->isPaused());
    EXPECT_NEAR(timer->value(), 1, tolerance);
    clock.advanceSeconds(0.5);
    EXPECT_NEAR(timer->value(), 1.5, tolerance);
    EXPECT_NEAR(reference->value() - timer->value(), 2, tolerance);
    timer->resume(); // not paused: nothing moves
    EXPECT_NEAR(timer->value(), 1.5, tolerance);
}

TEST(HighPrecisionTimer, ResetSetsTheReadingNow)
{
    Testing::FakeClock clock;
    auto timer = HighPrecisionTimer::create();
    clock.advanceSeconds(3);
    timer->reset(10);
    EXPECT_NEAR(timer->value(), 10, tolerance);
    clock.advanceSeconds(2);
    EXPECT_NEAR(timer->value(), 12, tolerance);
}

TEST(HighPrecisionTimer, ResetWhilePausedReadsZeroAndResumesFromZero)
{
    Testing::FakeClock clock;
    auto timer = HighPrecisionTimer::create();
    clock.advanceSeconds(4);
    timer->pause();
    // While paused, the argument 7 is not taken up, and the 4 seconds frozen before are lost too.
    timer->reset(7);
    EXPECT_TRUE(timer->isPaused());
    EXPECT_EQ(timer->value(), 0);
    timer->resume();
    EXPECT_NEAR(timer->value(), 0, tolerance);
    clock.advanceSeconds(1);
    EXPECT_NEAR(timer->value(), 1, tolerance);
}

TEST(HighPrecisionTimer, SettingIsPausedOnlyFlipsTheFlag)
{
    Testing::FakeClock clock;
    auto timer = HighPrecisionTimer::create();
    clock.advanceSeconds(5);
    timer->setIsPaused(true);
    EXPECT_EQ(timer->value(), 0); // nothing was frozen
    timer->setIsPaused(false);
    // The flag leaves the starting point alone, so the 5 seconds come back as if no pause had
    // happened.
    EXPECT_NEAR(timer->value(), 5, tolerance);
}

TEST(HighPrecisionTimer, WaitReturnsAtOnceForNoTime)
{
    Testing::FakeClock clock;
    auto timer = HighPrecisionTimer::create();
    // NaN compares false with every number, so a check such as seconds <= 0 would not catch it on
    // its own.
    for (double seconds : { 0.0, -1.0, std::numeric_limits<double>::quiet_NaN() })
        timer->wait(seconds); // the fake clock stands still: any real wait would never end
}

TEST(HighPrecisionTimer, WaitBlocksUntilTheClockHasMoved)
{
    Testing::FakeClock clock;
    auto timer = HighPrecisionTimer::create();
    auto start = clock.now();
    std::promise<Dispatch::TimePoint> woke;
    auto wokeAt = woke.get_future();
    std::thread waiter([&] {
        timer->wait(2);
        // Can be later than the 2-second mark, since the clock keeps moving in quarter-second
        // steps while this thread wakes; hence the >= below.
        woke.set_value(Dispatch::Clock::now());
    });
    // The waiter reads the clock when it starts; keep time moving until it is done.
    while (wokeAt.wait_for(0s) != std::future_status::ready)
        clock.advanceSeconds(0.25);
    waiter.join();
    EXPECT_GE(wokeAt.get() - start, 2s);
}
