/*
 * Tests run loop timers against a fake clock, so that hours pass without waiting. A test creates
 * the clock before it schedules a timer, then advances it and counts how often the block ran.
 */
#include "Platform/Foundation/Runtime/Timer.h"
#include "Platform/Testing/FakeClock.h"

#include <gtest/gtest.h>

using namespace Foundation;
using namespace std::chrono_literals;

TEST(Timer, RepeatingTimerFiresEveryIntervalUntilInvalidated)
{
    Testing::FakeClock clock;
    int fired = 0;
    auto timer = Timer::scheduledTimer(900, true, [&](Timer&) { ++fired; });
    clock.advanceSeconds(899);
    EXPECT_EQ(fired, 0);
    clock.advanceSeconds(1);
    EXPECT_EQ(fired, 1);
    // A single jump covers two intervals, due at 1800 and 2700 seconds, and both firings must be
    // delivered.
    clock.advanceSeconds(1800);
    EXPECT_EQ(fired, 3);
    timer->invalidate();
    clock.advanceSeconds(3600);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer->isValid());
}

TEST(Timer, OneShotTimerFiresOnceAndTheLoopKeepsItAliveUntilThen)
{
    Testing::FakeClock clock;
    int fired = 0;
    // The returned shared pointer dies at the end of this statement, so from here on only the run
    // loop can keep the timer alive.
    std::weak_ptr<Timer> weak = Timer::scheduledTimer(1.0, false, [&](Timer&) { ++fired; });
    EXPECT_FALSE(weak.expired()) << "the run loop holds a scheduled timer";
    clock.advanceSeconds(5);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(weak.expired()) << "a fired one-shot timer is released";
}

TEST(Timer, ABlockMayInvalidateItsOwnTimer)
{
    Testing::FakeClock clock;
    int fired = 0;
    auto timer = Timer::scheduledTimer(1.0, true, [&](Timer& t) {
        if (++fired == 2)
            t.invalidate();
    });
    clock.advanceSeconds(10);
    EXPECT_EQ(fired, 2);
}
