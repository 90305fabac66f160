#pragma once

#include "Platform/Dispatch/Clock.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace Dispatch {
class Queue;
}

namespace UIKit {

// Where the platform's memory warnings come from on Linux: the kernel's pressure stall information.
// The monitor reads the memory-pressure file every `interval` (on the dispatch clock, so tests move it
// with the fake clock) and, when some task was stalled waiting for memory for at least `stalledShare`
// of the time since the last reading, has the shared application receive a memory warning on the
// main queue (UIApplicationDidReceiveMemoryWarningNotification). Without the file (an older kernel, a
// container that hides it) it never warns.
class MemoryPressureMonitor {
public:
    struct Options {
        std::filesystem::path path = "/proc/pressure/memory";
        Dispatch::Duration interval = std::chrono::seconds(2);
        double stalledShare = 0.1;
        // Where the readings run (none: a serial queue of the monitor's own).
        std::shared_ptr<Dispatch::Queue> queue;
    };

    // Takes the first reading before it returns; stops when the object goes.
    static std::unique_ptr<MemoryPressureMonitor> start(Options options);
    static std::unique_ptr<MemoryPressureMonitor> start() { return start(Options {}); }
    ~MemoryPressureMonitor();
    MemoryPressureMonitor(const MemoryPressureMonitor&) = delete;
    MemoryPressureMonitor& operator=(const MemoryPressureMonitor&) = delete;

    // The "some" line's total stall time of a pressure file's text, in microseconds; none when the text
    // has no such line.
    static std::optional<std::uint64_t> stalledMicroseconds(std::string_view text);

    struct State;

private:
    explicit MemoryPressureMonitor(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};

} // namespace UIKit
