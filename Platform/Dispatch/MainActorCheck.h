#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Dispatch::MainActor {

// The non-fatal main-actor check: main-thread code that must not stop when it is called from
// elsewhere reports the violation and goes on (preconditionIsolated is the check that stops).
struct UnexpectedExecutorReport {
    // The text the check names its code by ("Module/File") and the line of the check.
    std::string file;
    std::int64_t line = 0;
    // The executor the code expected: "MainActor".
    std::string executor;
    bool operator==(const UnexpectedExecutorReport&) const = default;
};
using UnexpectedExecutorHandler = std::function<void(const UnexpectedExecutorReport&)>;

// True on the main thread. Elsewhere it hands (file, line) to the report handler and returns false;
// the caller goes on either way. `file` is a fixed text; `line` is the caller's line.
bool checkIsolated(std::string_view file, std::int64_t line = __builtin_LINE());

// Installs the handler that receives reports and returns the one it replaces. Null restores the
// default, which writes one line to standard error. The handler is called on the reporting thread,
// outside every lock, so it may be called from several threads at once.
UnexpectedExecutorHandler setUnexpectedExecutorHandler(UnexpectedExecutorHandler handler);

} // namespace Dispatch::MainActor
