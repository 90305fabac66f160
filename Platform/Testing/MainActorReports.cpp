/*
 * Installs a handler that appends each unexpected-executor report to a list, and puts the earlier
 * handler back when the object ends. One mutex guards the list, so reports may arrive on other
 * threads while a test reads, counts or clears them.
 */
#include "Platform/Testing/MainActorReports.h"

#include <algorithm>

namespace Testing {

MainActorReports::MainActorReports()
{
    m_previous = Dispatch::MainActor::setUnexpectedExecutorHandler(
        [this](const Dispatch::MainActor::UnexpectedExecutorReport& report) {
            std::lock_guard lock(m_mutex);
            m_reports.push_back(report);
        });
}

MainActorReports::~MainActorReports()
{
    // Nested captures must end in reverse order, since each puts back the handler it found.
    Dispatch::MainActor::setUnexpectedExecutorHandler(std::move(m_previous));
}

std::vector<Dispatch::MainActor::UnexpectedExecutorReport> MainActorReports::reports() const
{
    std::lock_guard lock(m_mutex);
    return m_reports;
}

std::size_t MainActorReports::count() const
{
    std::lock_guard lock(m_mutex);
    return m_reports.size();
}

std::size_t MainActorReports::count(std::string_view file) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(std::count_if(
        m_reports.begin(), m_reports.end(), [&](const auto& report) { return report.file == file; }));
}

void MainActorReports::clear()
{
    std::lock_guard lock(m_mutex);
    m_reports.clear();
}

} // namespace Testing
