#pragma once

#include "Platform/Swift/Diagnostics.h"

#include <algorithm>
#include <any>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Testing {

// Collects, for its own length, the reports (Swift::report) whose detail is a `Report` (a module's
// report struct: QuartzCore::LayerReport, UIKit::PresentationRefusal, ...) instead of letting them
// be written out; reports of other kinds pass on to the scopes around it or to standard error.
// Reports may come from any thread; reading them is safe while they do. Scopes nest (the newest
// one that collects a kind gets it) and each takes its handler out when it goes.
template<class Report> class DiagnosticsCapture {
public:
    DiagnosticsCapture()
        : m_handler(Swift::addDiagnosticsHandler([this](const Swift::Diagnostic& diagnostic) {
            const auto* report = std::any_cast<Report>(&diagnostic.detail);
            if (!report)
                return false;
            std::lock_guard lock(m_mutex);
            m_reports.push_back(*report);
            return true;
        }))
    { }
    ~DiagnosticsCapture() { Swift::removeDiagnosticsHandler(m_handler); }
    DiagnosticsCapture(const DiagnosticsCapture&) = delete;
    DiagnosticsCapture& operator=(const DiagnosticsCapture&) = delete;

    // The reports collected so far, in the order they were made.
    std::vector<Report> reports() const
    {
        std::lock_guard lock(m_mutex);
        return m_reports;
    }
    std::size_t count() const
    {
        std::lock_guard lock(m_mutex);
        return m_reports.size();
    }
    // How many of them `matches` holds for.
    template<std::predicate<const Report&> Predicate> std::size_t count(const Predicate& matches) const
    {
        std::lock_guard lock(m_mutex);
        return static_cast<std::size_t>(std::count_if(m_reports.begin(), m_reports.end(), matches));
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_reports.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Report> m_reports;
    std::uint64_t m_handler;
};

} // namespace Testing
