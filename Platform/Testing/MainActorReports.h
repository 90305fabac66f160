#pragma once

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/Testing/DiagnosticsCapture.h"

#include <cstddef>
#include <string_view>

namespace Testing {

// Collects the non-fatal main-actor reports made while it lives (from any thread) instead of writing
// them out: the capture scope of those reports, which can also count them by the file text they name.
class MainActorReports : public DiagnosticsCapture<Dispatch::MainActor::UnexpectedExecutorReport> {
public:
    using DiagnosticsCapture::count;
    // How many reports name this file text.
    std::size_t count(std::string_view file) const
    {
        return count([file](const Dispatch::MainActor::UnexpectedExecutorReport& report) {
            return report.file == file;
        });
    }
};

} // namespace Testing
