#pragma once

#include "Platform/Dispatch/Clock.h"

#include <cstddef>
#include <functional>
#include <utility>

namespace Dispatch {

// The main thread's run loop. The main queue's blocks run here, on the main thread, when the host
// drives the loop (`run`) or a test pumps it (`runUntilIdle`, `runUntil`). The main thread is the
// thread that loaded this library, which is the process's first thread.
class MainLoop {
public:
    static bool isMainThread() noexcept;

    // Runs main-queue blocks until none is waiting, including blocks queued meanwhile. Main thread
    // only. Returns how many ran.
    static std::size_t runUntilIdle();

    // Pumps the main queue, waiting (in real time) for new blocks, until `condition` holds or the
    // timeout passes. Returns whether the condition held. For tests that wait on background work.
    static bool runUntil(const std::function<bool()>& condition, Duration timeout = std::chrono::seconds(10));

    // Runs the loop until `stop` is called (from any thread or from a block).
    static void run();
    static void stop();

    static std::size_t pendingCount();
};

// The main actor's isolation check: code that must run on the main thread calls this first.
namespace MainActor {
// Stops the program with "Incorrect actor executor assumption; Expected same executor as MainActor."
// when called off the main thread.
void preconditionIsolated();
inline constexpr const char* executorName = "MainActor";

// Runs `operation` as main-thread code, right away, and returns its result (its error passes
// through); stops the program as preconditionIsolated does when called off the main thread.
template<class Operation> decltype(auto) assumeIsolated(Operation&& operation)
{
    preconditionIsolated();
    return std::forward<Operation>(operation)();
}
} // namespace MainActor

} // namespace Dispatch
