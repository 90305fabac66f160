/*
 * Holds delayed items until their deadline and then enqueues them on their queue, which runs them.
 * With the real clock one detached thread, started by the first schedule, does this; with the fake
 * clock that thread stands by and advanceFakeClock fires items on its caller's thread. Both
 * release m_mutex before calling enqueue.
 */
#include "Platform/Dispatch/Timers.h"

#include <thread>

namespace Dispatch {

Timers& Timers::shared()
{
    static auto* timers = new Timers; // lives for the process, like its thread
    return *timers;
}

void Timers::schedule(TimePoint deadline, std::shared_ptr<Queue> queue, Queue::Item item)
{
    std::lock_guard lock(m_mutex);
    m_entries.insert(Entry { deadline, m_sequence++, std::move(queue), std::move(item) });
    if (!m_threadStarted) {
        m_threadStarted = true;
        std::thread([this] { run(); }).detach();
    }
    m_changed.notify_all();
}

void Timers::clockChanged()
{
    std::lock_guard lock(m_mutex);
    m_changed.notify_all();
}

std::size_t Timers::pendingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

std::optional<TimePoint> Timers::nextDeadline() const
{
    std::lock_guard lock(m_mutex);
    if (m_entries.empty())
        return std::nullopt;
    return m_entries.begin()->deadline;
}

void Timers::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_entries.empty() || Clock::isFake()) {
            // The fake clock fires from advanceFakeClock; wake up now and then to notice a switch back.
            m_changed.wait_for(lock, std::chrono::milliseconds(200));
            continue;
        }
        auto first = m_entries.begin();
        auto now = Clock::now();
        if (first->deadline > now) {
            auto wait = first->deadline - now;
            // The wait is cut into slices and the clock read again after each: a deadline 500 ms
            // away takes waits of about 200, 200 and 100 ms.
            m_changed.wait_for(lock, std::min<Duration>(wait, std::chrono::milliseconds(200)));
            continue;
        }
        auto queue = first->queue;
        auto item = std::move(first->item);
        m_entries.erase(first);
        lock.unlock();
        queue->enqueue(std::move(item));
        lock.lock();
    }
}

void Timers::advanceFakeClock(Duration by, const std::function<void()>& afterEach)
{
    auto target = Clock::now() + by;
    for (;;) {
        std::unique_lock lock(m_mutex);
        if (m_entries.empty() || m_entries.begin()->deadline > target)
            break;
        auto first = m_entries.begin();
        auto queue = first->queue;
        auto item = std::move(first->item);
        // The clock steps to each deadline before its item is queued and never moves back for an
        // overdue one. Advancing 10 s with entries at 3 s and 12 s stops at 3 s, fires, then ends
        // at 10 s with the second still pending.
        if (first->deadline > Clock::now())
            Clock::setFakeNow(first->deadline);
        m_entries.erase(first);
        lock.unlock();
        queue->enqueue(std::move(item));
        if (afterEach)
            afterEach();
    }
    if (target > Clock::now())
        Clock::setFakeNow(target);
}

} // namespace Dispatch
