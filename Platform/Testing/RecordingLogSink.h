#pragma once

#include "Platform/OSLog/Sink.h"

#include <mutex>
#include <vector>

namespace Testing {

// A unified-log sink that keeps every entry it is given, from any thread.
class RecordingLogSink final : public OSLog::Sink {
public:
    void write(const OSLog::Entry& entry) override
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(entry);
    }
    std::vector<OSLog::Entry> entries() const
    {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<OSLog::Entry> m_entries;
};

} // namespace Testing
