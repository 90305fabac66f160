/*
 * Keeps the process's current sink in a mutex-guarded slot and provides the default one, which
 * formats an entry as a line and sends it to syslog.
 */
#include "Platform/OSLog/Sink.h"

#include "Platform/OSLog/Configuration.h"

#include <mutex>
#include <syslog.h>
#include <utility>

namespace OSLog {

namespace {

struct SinkSlot {
    std::mutex mutex;
    std::shared_ptr<Sink> sink = std::make_shared<SyslogSink>();
};

SinkSlot& slot()
{
    // Never destroyed: entries may still be written while the process exits.
    static auto* s = new SinkSlot;
    return *s;
}

// Maps fault to critical and default to notice, keeping the order of severity.
int priority(LogType type)
{
    switch (type) {
    case LogType::debug:
        return LOG_DEBUG;
    case LogType::info:
        return LOG_INFO;
    case LogType::default_:
        return LOG_NOTICE;
    case LogType::error:
        return LOG_ERR;
    case LogType::fault:
        return LOG_CRIT;
    }
    return LOG_NOTICE;
}

} // namespace

std::shared_ptr<Sink> Sink::current()
{
    auto& s = slot();
    // The lock covers only the copy of the pointer, so a slow write does not hold up a
    // replacement.
    std::lock_guard lock(s.mutex);
    return s.sink;
}

std::shared_ptr<Sink> Sink::replace(std::shared_ptr<Sink> sink)
{
    // Null brings back the syslog sink, so the slot is never empty.
    if (!sink)
        sink = std::make_shared<SyslogSink>();
    auto& s = slot();
    std::lock_guard lock(s.mutex);
    return std::exchange(s.sink, std::move(sink));
}

std::string SyslogSink::text(const Entry& entry)
{
    // Decided when the text is built, so switching private data on affects later entries only.
    bool redact = entry.privacy == Privacy::private_ && !Configuration::isPrivateDataEnabled();
    std::string out;
    // The fixed parts need at most 13 characters, as in " [", "] ", "Default" and ": ".
    out.reserve(entry.subsystem.size() + entry.category.size() + entry.message.size() + 16);
    out.append(entry.subsystem).append(" [").append(entry.category).append("] ");
    out.append(name(entry.type)).append(": ");
    out.append(redact ? std::string_view("<private>") : std::string_view(entry.message));
    return out;
}

void SyslogSink::write(const Entry& entry)
{
    // The text is always an argument, never the format.
    syslog(LOG_USER | priority(entry.type), "%s", text(entry).c_str());
}

} // namespace OSLog
