/*
 * Runs submitted blocks on detached workers that share one locked line, starting a worker only
 * when the idle ones cannot cover it.
 */
#include "Platform/Dispatch/ThreadPool.h"

#include <thread>

namespace Dispatch {

ThreadPool& ThreadPool::shared()
{
    // Deliberately never destroyed: workers may still run blocks while static objects are torn down.
    static auto* pool = new ThreadPool;
    return *pool;
}

void ThreadPool::submit(Block block)
{
    std::unique_lock lock(m_mutex);
    m_blocks.push_back(std::move(block));
    // A woken worker counts as idle until it retakes the lock, so the test compares with all
    // waiting blocks. With one idle worker and two blocks waiting, another thread starts.
    if (m_idle >= m_blocks.size()) {
        m_wakeUp.notify_one();
        return;
    }
    if (m_threads < s_maximumThreads) {
        ++m_threads;
        std::thread([this] { work(); }).detach();
        return;
    }
    m_wakeUp.notify_one();
}

std::size_t ThreadPool::threadCount() const
{
    std::lock_guard lock(m_mutex);
    return m_threads;
}

void ThreadPool::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_wakeUp.wait(lock, [this] { return !m_blocks.empty(); });
        --m_idle;
        Block block = std::move(m_blocks.front());
        m_blocks.pop_front();
        lock.unlock();
        block();
        block = Block();
        lock.lock();
    }
}

} // namespace Dispatch
