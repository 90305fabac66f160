#pragma once

#include "OrvaneContracts/ModuleTags.h"
#include "QVFrameworkCoreLogic/Logging/LogArgument.h"
#include "QVFrameworkCoreLogic/Logging/LogDefinitions.h"
#include "QVFrameworkCoreLogic/Logging/LogWriter.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace QVFrameworkCoreLogic {

// The older log: filters records by an enable switch and one switch per level and hands them to
// one replaceable writer, on the caller's thread. `Module` selects one module's copy (see Orvane
// module tags): each copy has its own shared instance, `default_()`, which starts disabled and
// without a writer, so nothing is written until a host sets a writer and switches logging on.
//
// A message given without arguments is written as it stands; with arguments, the format goes
// through the checked formatter (LogMessageFormat.h) and is written as it stands when it does not
// fit them. Options and writer may be changed while other threads log.
//
// Members are defined in LogImplementation.h and instantiated once per module.
template<class Module> class BasicLog : public LogDefinitions {
public:
    static std::shared_ptr<BasicLog> create(std::shared_ptr<LogWriter> logWriter, LogOptions logOptions);

    // The module's shared instance, made once on first use, for the life of the process.
    static const std::shared_ptr<BasicLog>& default_();

    ~BasicLog();
    BasicLog(const BasicLog&) = delete;
    BasicLog& operator=(const BasicLog&) = delete;

    LogOptions logOptions() const;
    void setLogOptions(LogOptions logOptions);
    std::shared_ptr<LogWriter> logWriter() const;
    void setLogWriter(std::shared_ptr<LogWriter> logWriter);
    // Whether a debug record would be written now, as the options and the writer stand: a load,
    // for a caller that would compose one on every key.
    bool writesDebug() const { return m_writesDebug.load(std::memory_order_relaxed); }

    void debug(std::string_view format, const std::vector<LogArgument>& arguments = {},
        std::string_view filename = __builtin_FILE(), std::int64_t line = __builtin_LINE(),
        std::string_view function = __builtin_FUNCTION());
    void info(std::string_view format, const std::vector<LogArgument>& arguments = {},
        std::string_view filename = __builtin_FILE(), std::int64_t line = __builtin_LINE(),
        std::string_view function = __builtin_FUNCTION());
    void warning(std::string_view format, const std::vector<LogArgument>& arguments = {},
        std::string_view filename = __builtin_FILE(), std::int64_t line = __builtin_LINE(),
        std::string_view function = __builtin_FUNCTION());
    void error(std::string_view format, const std::vector<LogArgument>& arguments = {},
        std::string_view filename = __builtin_FILE(), std::int64_t line = __builtin_LINE(),
        std::string_view function = __builtin_FUNCTION());

protected:
    BasicLog(std::shared_ptr<LogWriter> logWriter, LogOptions logOptions);

private:
    void log(LogType type, std::string_view format, const std::vector<LogArgument>& arguments,
        std::string_view filename, std::int64_t line, std::string_view function);

    void noteWhatIsWritten(); // with m_lock held, after the options or the writer changed

    mutable std::mutex m_lock;
    LogOptions m_logOptions;
    std::shared_ptr<LogWriter> m_logWriter;
    std::atomic<bool> m_writesDebug { false };
};

extern template class BasicLog<Orvane::SharedFrameworksModule>;

using Log = BasicLog<Orvane::SharedFrameworksModule>;

} // namespace QVFrameworkCoreLogic
