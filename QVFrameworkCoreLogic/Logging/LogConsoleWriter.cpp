/*
 * Turns a record into one line of text and prints it on the caller's thread. The options pointer
 * is shared and replaceable, so line takes it once under the lock and works from that copy.
 * Without options the line is just the mark and the message.
 */
#include "QVFrameworkCoreLogic/Logging/LogConsoleWriter.h"

#include "QVFrameworkCoreLogic/Logging/ConsolePrint.h"
#include "QVFrameworkCoreLogic/Logging/LogLineText.h"

namespace QVFrameworkCoreLogic {

std::shared_ptr<LogConsoleWriter> LogConsoleWriter::create(
    std::shared_ptr<LogDefinitions::FormatOptions> formatOptions)
{
    return std::shared_ptr<LogConsoleWriter>(new LogConsoleWriter(std::move(formatOptions)));
}

// The date formatter is built from m_formatOptions, not from the parameter, which has been moved
// from by then; this relies on m_formatOptions being declared first.
LogConsoleWriter::LogConsoleWriter(std::shared_ptr<LogDefinitions::FormatOptions> formatOptions)
    : m_formatOptions(std::move(formatOptions))
    , m_dateFormatter(m_formatOptions ? m_formatOptions->dateFormat() : std::string())
{ }

std::shared_ptr<LogDefinitions::FormatOptions> LogConsoleWriter::formatOptions() const
{
    std::lock_guard guard(m_formatOptionsLock);
    return m_formatOptions;
}

void LogConsoleWriter::setFormatOptions(std::shared_ptr<LogDefinitions::FormatOptions> formatOptions)
{
    std::lock_guard guard(m_formatOptionsLock);
    m_formatOptions = std::move(formatOptions);
}

std::string LogConsoleWriter::line(const LogDefinitions::LogData& data) const
{
    // The local shared pointer keeps these options alive if another thread replaces them while the
    // line is built.
    auto options = formatOptions();
    std::string text;
    if (options && options->prefixDate())
        text.append(m_dateFormatter.string(data.date())).append(" ");
    text.append(data.type().rawValue()).append(": ");
    if (options && options->prefixFileFunctionAndLine()) {
        text.append(LogLineText::lineText(data.line())).append(" ");
        text.append(LogLineText::fileText(data.filename())).append(" (");
        text.append(LogLineText::functionText(data.function())).append("): ");
    }
    text.append(data.message());
    return text;
}

void LogConsoleWriter::log(const LogDefinitions::LogData& data)
{
    printLine(line(data));
}

} // namespace QVFrameworkCoreLogic
