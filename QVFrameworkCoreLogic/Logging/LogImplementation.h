/*
 * Carries a record from the four level methods into one private log method, which filters it,
 * formats the message and calls the writer on the same thread. Options and writer are guarded by
 * m_lock, and each change to them also refreshes m_writesDebug, the flag that writesDebug reads
 * without locking. A log call copies both under the lock and then works on the copies, so setters
 * may run meanwhile.
 */
#pragma once

// Definitions of BasicLog, included only where a module's copy is instantiated.

#include "QVFrameworkCoreLogic/Logging/Log.h"
#include "QVFrameworkCoreLogic/Logging/LogMessageFormat.h"

namespace QVFrameworkCoreLogic {

template<class Module>
std::shared_ptr<BasicLog<Module>> BasicLog<Module>::create(
    std::shared_ptr<LogWriter> logWriter, LogOptions logOptions)
{
    // The constructor is protected, which std::make_shared could not reach.
    return std::shared_ptr<BasicLog>(new BasicLog(std::move(logWriter), logOptions));
}

// Threads that arrive together on first use wait for the static to be initialised, so they all get
// the same instance.
template<class Module> const std::shared_ptr<BasicLog<Module>>& BasicLog<Module>::default_()
{
    // Never destroyed: logging during exit stays safe.
    static const auto* instance = new std::shared_ptr<BasicLog>(create(nullptr, LogOptions::none));
    return *instance;
}

template<class Module>
BasicLog<Module>::BasicLog(std::shared_ptr<LogWriter> logWriter, LogOptions logOptions)
    : m_logOptions(logOptions)
    , m_logWriter(std::move(logWriter))
{
    // Needs no lock, as no other thread can have the object yet. Without this call the flag would
    // stay false for a log created with debug on and a writer.
    noteWhatIsWritten();
}

// Tests the same three conditions as log does for a debug record, so the two must change together.
// With debug enabled but a null writer the flag is false.
template<class Module> void BasicLog<Module>::noteWhatIsWritten()
{
    m_writesDebug.store(
        m_logOptions.isEnabled && m_logOptions.logDebug && m_logWriter, std::memory_order_relaxed);
}

template<class Module> BasicLog<Module>::~BasicLog() = default;

template<class Module> LogDefinitions::LogOptions BasicLog<Module>::logOptions() const
{
    std::lock_guard guard(m_lock);
    return m_logOptions;
}

template<class Module> void BasicLog<Module>::setLogOptions(LogOptions logOptions)
{
    std::lock_guard guard(m_lock);
    m_logOptions = logOptions;
    noteWhatIsWritten();
}

template<class Module> std::shared_ptr<LogWriter> BasicLog<Module>::logWriter() const
{
    std::lock_guard guard(m_lock);
    return m_logWriter;
}

template<class Module> void BasicLog<Module>::setLogWriter(std::shared_ptr<LogWriter> logWriter)
{
    std::lock_guard guard(m_lock);
    m_logWriter = std::move(logWriter);
    noteWhatIsWritten();
}

template<class Module>
void BasicLog<Module>::debug(std::string_view format, const std::vector<LogArgument>& arguments,
    std::string_view filename, std::int64_t line, std::string_view function)
{
    log(LogType::debug, format, arguments, filename, line, function);
}

template<class Module>
void BasicLog<Module>::info(std::string_view format, const std::vector<LogArgument>& arguments,
    std::string_view filename, std::int64_t line, std::string_view function)
{
    log(LogType::info, format, arguments, filename, line, function);
}

template<class Module>
void BasicLog<Module>::warning(std::string_view format, const std::vector<LogArgument>& arguments,
    std::string_view filename, std::int64_t line, std::string_view function)
{
    log(LogType::warning, format, arguments, filename, line, function);
}

template<class Module>
void BasicLog<Module>::error(std::string_view format, const std::vector<LogArgument>& arguments,
    std::string_view filename, std::int64_t line, std::string_view function)
{
    log(LogType::error, format, arguments, filename, line, function);
}

template<class Module>
void BasicLog<Module>::log(LogType type, std::string_view format, const std::vector<LogArgument>& arguments,
    std::string_view filename, std::int64_t line, std::string_view function)
{
    LogOptions options;
    std::shared_ptr<LogWriter> writer;
    {
        // The lock covers only the copying. A slow writer therefore does not hold up other
        // threads, and one that calls back into this log does not block on m_lock. The copied
        // pointer keeps the writer alive, so a writer just replaced may still receive this record.
        std::lock_guard guard(m_lock);
        options = m_logOptions;
        writer = m_logWriter;
    }
    // Error is the remaining case, since a LogType holds one of four levels.
    bool levelOn = type == LogType::debug ? options.logDebug
        : type == LogType::info           ? options.logInfo
        : type == LogType::warning        ? options.logWarnings
                                          : options.logErrors;
    // Nothing is formatted for a record that is filtered out.
    if (!levelOn || !writer || !options.isEnabled)
        return;
    // The source texts are copied into the record because the views belong to the caller. The
    // record itself is a temporary that ends with this statement, so a writer that needs it later
    // must copy it.
    writer->log(LogData(type, Foundation::Date::now(), logMessage(format, arguments), std::string(filename),
        line, std::string(function)));
}

} // namespace QVFrameworkCoreLogic
