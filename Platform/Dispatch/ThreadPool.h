#pragma once

#include "Platform/Dispatch/Block.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace Dispatch {

// The worker threads behind every queue except the main one. It grows by a thread when a block
// is submitted and no idle worker is left for it (a block may wait on another queue, as platform
// code does freely), up to s_maximumThreads, and lives for the whole process: its threads are
// never joined at exit. With every worker busy, submitted blocks wait in submission order until
// one is free, so blocks waiting on one another in a chain longer than the cap never finish.
class ThreadPool {
public:
    static ThreadPool& shared();

    void submit(Block block);
    std::size_t threadCount() const;

private:
    ThreadPool() = default;
    void work();

    static constexpr std::size_t s_maximumThreads = 64;
    mutable std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    std::deque<Block> m_blocks;
    std::size_t m_threads = 0;
    std::size_t m_idle = 0;
};

} // namespace Dispatch
