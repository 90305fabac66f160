#pragma once

#include <cstdint>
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

// True on the main thread. Elsewhere it reports (file, line) and returns false; the caller goes on
// either way. `file` is a fixed text; `line` is the caller's line. The report goes to Swift::report
// (Platform/Swift/Diagnostics.h) on the checking thread, with an UnexpectedExecutorReport as its
// detail and the line "warning: <file>:<line> ran off the main thread; expected the MainActor
// executor" as its text.
bool checkIsolated(std::string_view file, std::int64_t line = __builtin_LINE());

} // namespace Dispatch::MainActor
