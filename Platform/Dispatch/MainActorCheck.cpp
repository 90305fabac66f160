/*
 * Tests for the main thread and, elsewhere, builds a structured report with a matching text line,
 * passes both to Swift::report and returns false.
 */
#include "Platform/Dispatch/MainActorCheck.h"

#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Swift/Diagnostics.h"

#include <string>
#include <utility>

namespace Dispatch::MainActor {

bool checkIsolated(std::string_view file, std::int64_t line)
{
    if (MainLoop::isMainThread())
        return true;
    UnexpectedExecutorReport report { std::string(file), line, executorName };
    // Built first, because the report it reads is moved away below.
    std::string text = "warning: " + report.file + ":" + std::to_string(report.line)
        + " ran off the main thread; expected the " + report.executor + " executor";
    Swift::report({ std::move(text), std::move(report) });
    return false;
}

} // namespace Dispatch::MainActor
