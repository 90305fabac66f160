#pragma once

#include <chrono>

namespace Dispatch {

// The monotonic clock every delay, timer and interval of the system is measured on.
// Tests switch it to a fake that only moves when told (see Platform/Testing/FakeClock.h), so that
// delays of a second or fifteen minutes are tested without sleeping.
class Clock {
public:
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<Clock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept;

    static bool isFake() noexcept;

    // Test controls. Enabling freezes time at the current reading; advancing moves it forward.
    // Timers that become due are fired by the timer service (Timers::advanceFakeClock), not here.
    static void enableFake() noexcept;
    static void disableFake() noexcept;
    static void setFakeNow(time_point) noexcept;

    // Seconds as the platform's time intervals count them.
    static duration fromSeconds(double seconds) noexcept;
    static double toSeconds(duration) noexcept;
};

using Duration = Clock::duration;
using TimePoint = Clock::time_point;

} // namespace Dispatch
