#pragma once

#include "Platform/Dispatch/Block.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace Dispatch {

// The worker threads behind every queue except the main one, at most 64 of them.
//
// - Growing: only submit() adds a thread, from whichever thread calls it (queues call it as they
//   hand out blocks; nothing else starts, stops or resizes workers). It adds one when the blocks
//   waiting outnumber the idle workers, and never past s_maximumThreads. Workers never exit, so the
//   pool never shrinks (threadCount() is how many it has started), and they are never joined at
//   exit: shared() is never destroyed, so a worker may still run while statics are torn down.
// - More work than threads: once all 64 are busy, submitted blocks wait in one line in
//   submission order and the next free worker takes the oldest. Nothing is refused or dropped.
// - Why a cap, and why 64: a block may wait on another queue (a sync, a task wait), as platform
//   code does freely, and a waiting block holds its worker, so the pool must outgrow the deepest
//   such chain the program forms; 64 is far above that, while a burst of submissions still
//   cannot start an unbounded number of threads. The price is the rule every caller keeps:
//   blocks that wait on one another must never form a chain longer than 64, or they never finish.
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
