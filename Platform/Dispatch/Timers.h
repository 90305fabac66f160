#pragma once

#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Queue.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

namespace Dispatch {

// Delayed work: holds each block with its queue until its deadline on `Clock`, then hands it to
// the queue. With the real clock one service thread waits for the next deadline; with the fake
// clock nothing fires until a test advances it.
class Timers {
public:
    static Timers& shared();

    void schedule(TimePoint deadline, std::shared_ptr<Queue> queue, Queue::Item item);

    // Fake clock only: moves time forward by `by`, firing every timer that falls due on the way in
    // deadline order (time stands at each deadline while its block is handed over). `afterEach` runs
    // after each hand-over, so a test can pump the main loop and see chained timers fire too.
    void advanceFakeClock(Duration by, const std::function<void()>& afterEach = {});

    std::size_t pendingCount() const;
    std::optional<TimePoint> nextDeadline() const;

    // Called when the clock switches between real and fake.
    void clockChanged();

private:
    Timers() = default;
    void run();

    struct Entry {
        TimePoint deadline;
        std::uint64_t sequence;
        std::shared_ptr<Queue> queue;
        mutable Queue::Item item;
        bool operator<(const Entry& other) const
        {
            return deadline != other.deadline ? deadline < other.deadline : sequence < other.sequence;
        }
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::multiset<Entry> m_entries;
    std::uint64_t m_sequence = 0;
    bool m_threadStarted = false;
};

} // namespace Dispatch
