/*
 * Runs the main queue's blocks on the process's main thread: until none is left, until a condition
 * holds or time runs out, or until a stop is requested. runUntil() and run() both alternate
 * runUntilIdle() with a bounded wait for work, and all three end in a fatal error on another
 * thread.
 */
#include "Platform/Dispatch/MainLoop.h"

#include "Platform/Dispatch/QueueInternals.h"
#include "Platform/Swift/FatalError.h"

#include <thread>

namespace Dispatch {

namespace {
// Captured while the library is loaded, which happens on the process's first thread.
const std::thread::id s_mainThread = std::this_thread::get_id();

void requireMainThread(const char* operation)
{
    if (!MainLoop::isMainThread())
        Swift::fatalError(std::string("MainLoop::") + operation + " must be called on the main thread");
}
} // namespace

bool MainLoop::isMainThread() noexcept
{
    return std::this_thread::get_id() == s_mainThread;
}

std::size_t MainLoop::runUntilIdle()
{
    requireMainThread("runUntilIdle");
    auto& queue = detail::mainQueue();
    std::size_t count = 0;
    // The queue is asked again after each block, so work that a block posts can run, and be
    // counted, in the same pass.
    while (Block block = queue.next()) {
        queue.runOne(block);
        ++count;
    }
    return count;
}

bool MainLoop::runUntil(const std::function<bool()>& condition, Duration timeout)
{
    requireMainThread("runUntil");
    // Measured on steady_clock rather than Dispatch::Clock, so a frozen fake clock cannot keep the
    // timeout from passing.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    auto& queue = detail::mainQueue();
    for (;;) {
        runUntilIdle();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Background work may finish without posting to the main queue: look again every few ms.
        queue.waitForWork(
            std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(5)));
    }
}

void MainLoop::run()
{
    requireMainThread("run");
    auto& queue = detail::mainQueue();
    for (;;) {
        runUntilIdle();
        if (queue.takeStopRequest())
            return;
        queue.waitForWork(std::chrono::steady_clock::now() + std::chrono::hours(1));
        // A stop found after the wait still gets one more drain, so blocks that arrived meanwhile
        // run before run() returns.
        if (queue.takeStopRequest()) {
            runUntilIdle();
            return;
        }
    }
}

void MainLoop::stop()
{
    detail::mainQueue().requestStop();
}

std::size_t MainLoop::pendingCount()
{
    return detail::mainQueue().pendingCount();
}

void MainActor::preconditionIsolated()
{
    if (!MainLoop::isMainThread())
        Swift::fatalError(std::string("Incorrect actor executor assumption; Expected same executor as ")
            + executorName + ".");
}

} // namespace Dispatch
