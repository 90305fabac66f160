/*
 * Reads either the steady clock or a stored fake reading, chosen by one atomic flag, and converts
 * between seconds and nanosecond ticks. The fake reading changes only through enableFake() and
 * setFakeNow().
 */
#include "Platform/Dispatch/Clock.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace Dispatch {

namespace {
std::atomic<bool> s_fake { false };
std::atomic<Clock::rep> s_fakeNow { 0 };

Clock::rep realNow() noexcept
{
    return std::chrono::duration_cast<Clock::duration>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

Clock::time_point Clock::now() noexcept
{
    if (s_fake.load(std::memory_order_acquire))
        return time_point(duration(s_fakeNow.load(std::memory_order_acquire)));
    return time_point(duration(realNow()));
}

bool Clock::isFake() noexcept
{
    return s_fake.load(std::memory_order_acquire);
}

void Clock::enableFake() noexcept
{
    if (s_fake.load())
        return;
    // The reading is stored before the flag is released, so a now() that sees the flag set does
    // not return the initial 0.
    s_fakeNow.store(realNow());
    s_fake.store(true, std::memory_order_release);
}

void Clock::disableFake() noexcept
{
    s_fake.store(false, std::memory_order_release);
}

void Clock::setFakeNow(time_point t) noexcept
{
    s_fakeNow.store(t.time_since_epoch().count(), std::memory_order_release);
}

Clock::duration Clock::fromSeconds(double seconds) noexcept
{
    // NaN and negative delays mean "now"; huge ones saturate instead of overflowing the tick count.
    if (!(seconds > 0))
        return duration::zero();
    // The integer division gives 9223372036 whole seconds. A quarter of that, 2305843009 (about 73
    // years), is the cap, which leaves room to add a delay to a time point.
    constexpr double maxSeconds = static_cast<double>(std::numeric_limits<rep>::max() / 1'000'000'000) / 4;
    if (seconds >= maxSeconds)
        return std::chrono::duration_cast<duration>(std::chrono::duration<double>(maxSeconds));
    return std::chrono::duration_cast<duration>(std::chrono::duration<double>(seconds));
}

double Clock::toSeconds(duration d) noexcept
{
    return std::chrono::duration<double>(d).count();
}

} // namespace Dispatch
