/*
 * Turns a log record into one line of text and passes it, with its level and its category's
 * platform logger, to the executable. Platform loggers are made on demand and kept in a map that a
 * lock guards.
 */
#include "QVFrameworkCoreLogic/Logging/OrvaneOSLogWriter.h"

#include "Platform/OSLog/Logger.h"
#include "QVFrameworkCoreLogic/Logging/LogLineText.h"

namespace QVFrameworkCoreLogic {

std::shared_ptr<OrvaneOSLogWriter> OrvaneOSLogWriter::create(
    std::string subsystem, std::shared_ptr<OrvaneOSLogExecutable> logExecutable)
{
    return std::shared_ptr<OrvaneOSLogWriter>(
        new OrvaneOSLogWriter(std::move(subsystem), std::move(logExecutable)));
}

OrvaneOSLogWriter::OrvaneOSLogWriter(
    std::string subsystem, std::shared_ptr<OrvaneOSLogExecutable> logExecutable)
    : m_subsystem(std::move(subsystem))
    , m_logExecutable(std::move(logExecutable))
{ }

OrvaneOSLogWriter::~OrvaneOSLogWriter() = default;

const OSLog::Logger& OrvaneOSLogWriter::logger(const std::string& category)
{
    // Loggers are never removed, so a reference stays valid after the lock is released.
    std::lock_guard guard(m_loggersLock);
    // A category seen for the first time gets an empty pointer here, which is filled before the
    // lock is released.
    auto& slot = m_loggers[category];
    if (!slot)
        slot = std::make_unique<OSLog::Logger>(m_subsystem, category);
    return *slot;
}

void OrvaneOSLogWriter::log(const OrvaneLogData& data)
{
    std::string text = LogLineText::lineText(data.line()).insert(0, "L:");
    text.append(" ").append(LogLineText::fileText(data.filename()));
    text.append(" (").append(LogLineText::functionText(data.function())).append("): ");
    text.append(data.message());
    // The map's lock is already free here, so several threads may be inside the executable at
    // once.
    m_logExecutable->log(logger(data.category()), data.level().osLogType(), text);
}

} // namespace QVFrameworkCoreLogic
