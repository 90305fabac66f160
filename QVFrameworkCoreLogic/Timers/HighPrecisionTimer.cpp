/*
 * Measures elapsed seconds from tick counts of the dispatch clock. A running reading is not stored
 * but derived from the start tick, so `reset` and `resume` work by moving that start, while
 * `pause` sets a reading aside. `wait` shares the clock and the ratio but uses none of the
 * stopwatch state.
 */
#include "QVFrameworkCoreLogic/Timers/HighPrecisionTimer.h"

#include "Platform/Dispatch/Clock.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <thread>

namespace QVFrameworkCoreLogic {

namespace {

const Foundation::RuntimeClassRegistration s_runtimeClass(
    "QVHighPrecisionTimer", [] { return HighPrecisionTimer::create(); });

using Rep = Dispatch::Clock::rep;

double currentTicks()
{
    return static_cast<double>(Dispatch::Clock::now().time_since_epoch().count());
}

// The clock's timebase: one tick is numerator / denominator nanoseconds.
constexpr double timebaseNumerator = static_cast<double>(Dispatch::Clock::period::num) * 1e9;
constexpr double timebaseDenominator = static_cast<double>(Dispatch::Clock::period::den);

} // namespace

std::shared_ptr<HighPrecisionTimer> HighPrecisionTimer::create()
{
    return std::shared_ptr<HighPrecisionTimer>(new HighPrecisionTimer());
}

// With a nanosecond tick the ratio is 1 / 1 * 1e-9, so 2e9 ticks read as 2 seconds.
HighPrecisionTimer::HighPrecisionTimer()
    : m_timebaseRatio(timebaseNumerator / timebaseDenominator * 1e-9)
    , m_startTime(currentTicks())
{ }

double HighPrecisionTimer::value() const
{
    if (m_isPaused)
        return m_pausedValue;
    return (currentTicks() - m_startTime) * m_timebaseRatio;
}

void HighPrecisionTimer::reset(double startValue)
{
    m_startTime = currentTicks() - startValue / m_timebaseRatio;
    m_pausedValue = 0;
}

void HighPrecisionTimer::pause()
{
    if (m_isPaused)
        return;
    // Taken before the flag is set: once paused, `value` would return the old frozen reading.
    m_pausedValue = value();
    m_isPaused = true;
}

void HighPrecisionTimer::resume()
{
    if (!m_isPaused)
        return;
    m_isPaused = false;
    double now = currentTicks();
    // Moves the start forward by the paused span. Frozen at 3 s and resumed 10 s after the start,
    // it moves 7 s, so the reading goes on from 3.
    m_startTime = m_startTime + ((now - m_startTime) * m_timebaseRatio - m_pausedValue) / m_timebaseRatio;
    m_pausedValue = 0;
}

void HighPrecisionTimer::wait(double seconds) const
{
    if (std::isnan(seconds) || seconds < 0)
        seconds = 0;
    double ticks = seconds / m_timebaseRatio;
    Rep now = Dispatch::Clock::now().time_since_epoch().count();
    std::optional<Rep> deadline;
    // Tested before the cast, since converting infinity or too large a double to an integer is
    // undefined. No deadline means an endless wait.
    if (ticks < static_cast<double>(std::numeric_limits<Rep>::max() - now))
        deadline = now + static_cast<Rep>(ticks);

    using namespace std::chrono_literals;
    while (true) {
        Rep current = Dispatch::Clock::now().time_since_epoch().count();
        // Checked ahead of the sleeps, so a wait of 0 returns on the first pass.
        if (deadline && current >= *deadline)
            return;
        if (Dispatch::Clock::isFake()) {
            // Fake time moves only when a test advances it.
            std::this_thread::sleep_for(1ms);
            continue;
        }
        if (!deadline) {
            std::this_thread::sleep_for(1h);
            continue;
        }
        auto remaining = Dispatch::Duration(*deadline - current);
        // Sleep most of the way, then yield until the deadline so that the wake-up is precise.
        if (remaining > 2ms)
            std::this_thread::sleep_for(remaining - 1ms);
        else
            std::this_thread::yield();
    }
}

} // namespace QVFrameworkCoreLogic
