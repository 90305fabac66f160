#pragma once

// Internals shared by the queue implementations and the main loop. Not for use outside Dispatch.

#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Swift/FatalError.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace Dispatch {

// A caller of `sync` waits on its ticket until the queue gives it its turn.
struct SyncTicket {
    std::mutex mutex;
    std::condition_variable condition;
    bool granted = false;

    void grant()
    {
        std::lock_guard lock(mutex);
        granted = true;
        condition.notify_one();
    }
    void wait()
    {
        std::unique_lock lock(mutex);
        condition.wait(lock, [this] { return granted; });
    }
};

namespace detail {

// The queues whose blocks the current thread is running, innermost last.
extern thread_local std::vector<const Queue*> t_runningQueues;

struct RunningScope {
    explicit RunningScope(const Queue* queue) { t_runningQueues.push_back(queue); }
    ~RunningScope() { t_runningQueues.pop_back(); }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
};

void runBlock(const Queue& queue, Block& block);

// The main queue: its blocks wait here until MainLoop runs them on the main thread.
class MainQueue final : public Queue {
public:
    MainQueue()
        : Queue("com.apple.main-thread", Attributes::serial, QoS::userInteractive)
    { }

    void enqueue(Item item) override
    {
        std::lock_guard lock(m_mutex);
        m_items.push_back(std::move(item.block));
        m_changed.notify_all();
    }

    // Pops the next block, or none.
    Block next()
    {
        std::lock_guard lock(m_mutex);
        if (m_items.empty())
            return {};
        Block block = std::move(m_items.front());
        m_items.pop_front();
        return block;
    }

    void runOne(Block& block)
    {
        detail::RunningScope scope(this);
        detail::runBlock(*this, block);
    }

    // Waits (real time) until a block is queued, `stop` is requested or the deadline passes.
    void waitForWork(std::chrono::steady_clock::time_point deadline)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_until(lock, deadline, [this] { return !m_items.empty() || m_stopRequested; });
    }

    void requestStop()
    {
        std::lock_guard lock(m_mutex);
        m_stopRequested = true;
        m_changed.notify_all();
    }
    bool takeStopRequest()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_stopRequested, false);
    }

    std::size_t pendingCount()
    {
        std::lock_guard lock(m_mutex);
        return m_items.size();
    }

protected:
    void runSync(Block& block, bool) override
    {
        if (MainLoop::isMainThread())
            Swift::fatalError("sync on the main queue from the main thread would wait forever");
        SyncTicket done;
        enqueue(Item { [&] {
            detail::runBlock(*this, block);
            done.grant();
        } });
        done.wait();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Block> m_items;
    bool m_stopRequested = false;
};

MainQueue& mainQueue();

} // namespace detail
} // namespace Dispatch
