/*
 * Builds one console line from a record and hands it to the executor. Path, signature and line
 * number go through the LogLineText helpers, while category and message are inserted unchanged, so
 * line breaks in a message stay in the output.
 */
#include "QVFrameworkCoreLogic/Logging/OrvaneConsoleLogWriter.h"

#include "QVFrameworkCoreLogic/Logging/LogLineText.h"

namespace QVFrameworkCoreLogic {

// The executor must not be null, because `log` calls through it.
OrvaneConsoleLogWriter::OrvaneConsoleLogWriter(std::shared_ptr<OrvaneConsoleLogExecutable> logExecutable)
    : m_dateFormatter(std::make_shared<const LockedDateFormatter>("HH:mm:ss.SSS"))
    , m_logExecutable(std::move(logExecutable))
{ }

std::string OrvaneConsoleLogWriter::line(const OrvaneLogData& data) const
{
    std::string text = "[";
    text.append(m_dateFormatter->string(data.date())).append(" ").append(data.level().consoleMark());
    text.append("] - ").append(data.category()).append(" - ");
    text.append(LogLineText::fileText(data.filename())).append(" ");
    text.append(LogLineText::functionText(data.function())).append(" ");
    text.append("L:").append(LogLineText::lineText(data.line()));
    text.append(" - ").append(data.message());
    return text;
}

void OrvaneConsoleLogWriter::log(const OrvaneLogData& data)
{
    // The line is a temporary that dies when this call returns, so an executor that keeps the text
    // must copy it.
    m_logExecutable->log(line(data));
}

} // namespace QVFrameworkCoreLogic
