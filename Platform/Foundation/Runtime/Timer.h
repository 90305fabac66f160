#pragma once

#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Queue.h"

#include <functional>
#include <memory>
#include <mutex>

namespace Foundation {

// A run-loop timer on the main loop. The loop keeps a valid timer alive; `invalidate` stops it for
// good (from any thread). A repeating timer fires every `timeInterval` seconds measured from its
// previous scheduled fire time; firings missed while the main thread was busy are skipped, not queued.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Block = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> scheduledTimer(double timeInterval, bool repeats, Block block);

    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    double timeInterval() const { return m_interval; }
    bool repeats() const { return m_repeats; }
    bool isValid() const;
    Dispatch::TimePoint fireDate() const;

    void invalidate();
    // Fires now, out of schedule; a non-repeating timer is then invalid.
    void fire();

private:
    Timer(double interval, bool repeats, Block block);
    void schedule(Dispatch::TimePoint when);
    void scheduledFire(std::uint64_t generation);

    const double m_interval;
    const bool m_repeats;
    Block m_block;
    mutable std::mutex m_mutex;
    bool m_valid = true;
    std::uint64_t m_generation = 0;
    Dispatch::TimePoint m_fireDate;
    std::shared_ptr<Timer> m_retainedByLoop;
};

} // namespace Foundation
