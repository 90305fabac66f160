#pragma once

#include "Platform/Foundation/Runtime/Object.h"

#include <memory>

namespace QVFrameworkCoreLogic {

// A stopwatch on the monotonic dispatch clock, with pause and resume, and a precise blocking wait.
// It has no lock: one instance is used from one thread at a time. Run-time name "QVHighPrecisionTimer".
class HighPrecisionTimer : public Foundation::Object {
public:
    // Running, reading zero.
    static std::shared_ptr<HighPrecisionTimer> create();
    HighPrecisionTimer(const HighPrecisionTimer&) = delete;
    HighPrecisionTimer& operator=(const HighPrecisionTimer&) = delete;

    // Seconds: the frozen reading while paused, else the time since the stopwatch read zero.
    double value() const;
    // Makes the reading `startValue` now; clears the frozen reading and keeps the paused state.
    void reset(double startValue);
    // Freezes the reading; does nothing when already paused.
    void pause();
    // Continues from the frozen reading; does nothing when not paused.
    void resume();
    // Blocks the calling thread until `seconds` have passed on the clock. Negative or NaN counts as
    // 0; +infinity or a span too large for the clock waits for ever.
    void wait(double seconds) const;

    bool isPaused() const noexcept { return m_isPaused; }
    // Only flips the flag: nothing is frozen or moved.
    void setIsPaused(bool isPaused) noexcept { m_isPaused = isPaused; }

private:
    HighPrecisionTimer();

    double m_timebaseRatio; // seconds per clock tick
    double m_startTime; // the tick count at which the reading is zero
    double m_pausedValue = 0;
    bool m_isPaused = false;
};

} // namespace QVFrameworkCoreLogic
