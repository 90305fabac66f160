#pragma once

#include "Platform/OSLog/LogType.h"

#include <memory>
#include <string>

namespace OSLog {

// One entry of the unified log, as the sink receives it.
struct Entry {
    std::string subsystem;
    std::string category;
    LogType type = LogType::default_;
    std::string message;
    Privacy privacy = Privacy::private_;
};

// Where the unified log's entries go. One sink serves the whole process; it is called from any
// thread, so implementations must be thread-safe.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void write(const Entry& entry) = 0;

    // The sink in use.
    static std::shared_ptr<Sink> current();
    // Replaces the sink (null restores the syslog sink) and returns the previous one.
    static std::shared_ptr<Sink> replace(std::shared_ptr<Sink> sink);
};

// The default sink: one syslog(3) record per entry, with the subsystem, category and type in it.
// Private texts show as "<private>" unless private data is enabled.
class SyslogSink final : public Sink {
public:
    void write(const Entry& entry) override;

    // The record's text: "<subsystem> [<category>] <Type>: <message>".
    static std::string text(const Entry& entry);
};

} // namespace OSLog
