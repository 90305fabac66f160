/*
 * Runs a block on the main dispatch queue after a delay, once or repeatedly. Each wait is one
 * asyncAfter call carrying a generation number; invalidating or rescheduling raises the number, so
 * a call already queued finds itself stale and does nothing. From creation until invalidate the
 * timer holds a shared pointer to itself, which keeps it alive between firings.
 */
#include "Platform/Foundation/Runtime/Timer.h"

namespace Foundation {

std::shared_ptr<Timer> Timer::scheduledTimer(double timeInterval, bool repeats, Block block)
{
    // The platform treats intervals below 0.1 ms as 0.1 ms.
    std::shared_ptr<Timer> timer(new Timer(std::max(timeInterval, 0.0001), repeats, std::move(block)));
    timer->m_retainedByLoop = timer;
    timer->schedule(Dispatch::Clock::now() + Dispatch::Clock::fromSeconds(timer->m_interval));
    return timer;
}

Timer::Timer(double interval, bool repeats, Block block)
    : m_interval(interval)
    , m_repeats(repeats)
    , m_block(std::move(block))
{ }

Timer::~Timer() = default;

bool Timer::isValid() const
{
    std::lock_guard lock(m_mutex);
    return m_valid;
}

Dispatch::TimePoint Timer::fireDate() const
{
    std::lock_guard lock(m_mutex);
    return m_fireDate;
}

void Timer::schedule(Dispatch::TimePoint when)
{
    std::uint64_t generation;
    {
        std::lock_guard lock(m_mutex);
        m_fireDate = when;
        generation = ++m_generation;
    }
    // Weak, so a queued call does not prolong the life of an invalidated timer.
    std::weak_ptr<Timer> weak = weak_from_this();
    Dispatch::Queue::main()->asyncAfter(when, [weak, generation] {
        if (auto timer = weak.lock())
            timer->scheduledFire(generation);
    });
}

void Timer::invalidate()
{
    std::shared_ptr<Timer> release;
    std::lock_guard lock(m_mutex);
    m_valid = false;
    ++m_generation;
    // Dropping the loop's reference may destroy the timer: do it after the lock is released.
    release = std::move(m_retainedByLoop);
}

void Timer::scheduledFire(std::uint64_t generation)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_valid || generation != m_generation)
            return;
    }
    auto self = shared_from_this();
    // Runs with the lock released, so the block may call invalidate or isValid on this timer.
    m_block(*this);
    if (!m_repeats) {
        invalidate();
        return;
    }
    if (!isValid())
        return;
    auto interval = Dispatch::Clock::fromSeconds(m_interval);
    // Counted from the scheduled time, so lateness does not add up: due at 10.0 with interval 1
    // and done at 12.3, next steps from 11.0 to 13.0.
    auto next = fireDate() + interval;
    auto now = Dispatch::Clock::now();
    while (next <= now)
        next += interval;
    schedule(next);
}

void Timer::fire()
{
    if (!isValid())
        return;
    // The block may invalidate the timer and so drop its last other reference.
    auto self = shared_from_this();
    m_block(*this);
    if (!m_repeats)
        invalidate();
}

} // namespace Foundation
