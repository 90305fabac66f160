#pragma once

#include "Platform/OSLog/Configuration.h"
#include "Platform/OSLog/Sink.h"
#include "Platform/Testing/ProcessHooks.h"

#include <memory>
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

// The unified log written into a RecordingLogSink at a level for the object's life; the sink and
// the level it found are put back after.
class CapturedLog {
public:
    explicit CapturedLog(OSLog::Configuration::Level level = OSLog::Configuration::Level::debug)
        : m_level(&OSLog::Configuration::level, &OSLog::Configuration::setLevel, level)
        , m_installed(&OSLog::Sink::replace, m_sink)
    { }

    std::vector<OSLog::Entry> entries() const { return m_sink->entries(); }

private:
    std::shared_ptr<RecordingLogSink> m_sink = std::make_shared<RecordingLogSink>();
    Restoring<OSLog::Configuration::Level> m_level;
    Restoring<std::shared_ptr<OSLog::Sink>> m_installed;
};

} // namespace Testing
