#pragma once

#include "Abacor/AbacorExport.h"
#include "QVFrameworkCoreLogic/Logging/Log.h"
#include "QVFrameworkCoreLogic/Logging/LogConsoleWriter.h"

// The framework's own copy of the older log, with its own shared instance (Abacor::Log::default_()),
// distinct from the shared frameworks' one. Hosts reach it to configure the framework's logging and
// to build the Log that the text parser takes.
extern template class ABACOR_EXPORT QVFrameworkCoreLogic::BasicLog<Orvane::AbacorFrameworkModule>;

namespace Abacor {

using Log = QVFrameworkCoreLogic::BasicLog<Orvane::AbacorFrameworkModule>;
using QVFrameworkCoreLogic::LogArgument;
using QVFrameworkCoreLogic::LogConsoleWriter;
using QVFrameworkCoreLogic::LogWriter;

// The framework has no logError. None of these fail: nothing is written while the log is off or
// has no writer, and a format that does not fit its arguments is written as it stands.
inline void logDebug(std::string_view format, const std::vector<LogArgument>& arguments = {},
    std::string_view filename = __builtin_FILE(), std::int64_t line = __builtin_LINE(),
    std::string_view function = __builtin_FUNCTION())
{
    Log::default_()->debug(format, arguments, filename, line, function);
}

inline void logInfo(std::string_view format, const std::vector<LogArgument>& arguments = {},
    std::string_view filename = __builtin_FILE(), std::int64_t line = __builtin_LINE(),
    std::string_view function = __builtin_FUNCTION())
{
    Log::default_()->info(format, arguments, filename, line, function);
}

inline void logWarning(std::string_view format, const std::vector<LogArgument>& arguments = {},
    std::string_view filename = __builtin_FILE(), std::int64_t line = __builtin_LINE(),
    std::string_view function = __builtin_FUNCTION())
{
    Log::default_()->warning(format, arguments, filename, line, function);
}

} // namespace Abacor
