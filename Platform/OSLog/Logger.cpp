/*
 * Drops messages of disabled types before copying their text, and hands the others to the current
 * sink as one entry.
 */
#include "Platform/OSLog/Logger.h"

#include "Platform/OSLog/Configuration.h"
#include "Platform/OSLog/Sink.h"

namespace OSLog {

Logger::Logger(std::string subsystem, std::string category)
    : m_subsystem(std::move(subsystem))
    , m_category(std::move(category))
{ }

bool Logger::isEnabled(LogType type) const noexcept
{
    return Configuration::isEnabled(type);
}

void Logger::log(LogType type, std::string_view message, Privacy privacy) const
{
    if (!isEnabled(type))
        return;
    // The shared pointer keeps this sink alive during the write even if another thread replaces
    // it.
    auto sink = Sink::current();
    sink->write(Entry { m_subsystem, m_category, type, std::string(message), privacy });
}

} // namespace OSLog
