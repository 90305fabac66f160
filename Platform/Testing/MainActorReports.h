#pragma once

#include "Platform/Dispatch/MainActorCheck.h"

#include <cstddef>
#include <mutex>
#include <string_view>
#include <vector>

namespace Testing {

// Records the non-fatal main-actor reports made while it lives (from any thread) instead of writing
// them out, and puts the previous handler back when it goes.
class MainActorReports {
public:
    MainActorReports();
    ~MainActorReports();
    MainActorReports(const MainActorReports&) = delete;
    MainActorReports& operator=(const MainActorReports&) = delete;

    std::vector<Dispatch::MainActor::UnexpectedExecutorReport> reports() const;
    std::size_t count() const;
    // How many reports name this file text.
    std::size_t count(std::string_view file) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Dispatch::MainActor::UnexpectedExecutorReport> m_reports;
    Dispatch::MainActor::UnexpectedExecutorHandler m_previous;
};

} // namespace Testing
