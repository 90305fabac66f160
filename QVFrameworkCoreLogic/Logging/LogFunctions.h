/*
 * Lets code log through the module's shared log without fetching it. The source position builtins
 * are evaluated where a default argument is used, so they are repeated here to capture the
 * caller's place and then passed on; left to the log's defaults, each record would name this
 * header.
 */
#pragma once

#include "QVFrameworkCoreLogic/Logging/Log.h"

namespace QVFrameworkCoreLogic {

// The four levels of `Log::default_()`, with the caller's source position.
inline void logDebug(std::string_view format, const std::vector<LogArgument>& arguments = {},
    std::string_view filename = __builtin_FILE(), std::int64_t line = __builtin_LINE(),
    std::string_view function = __builtin_FUNCTION())
{
    // The argument vector is built before the filter runs, so its cost is paid even with debug
    // off; a frequent caller can ask writesDebug first.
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

inline void logError(std::string_view format, const std::vector<LogArgument>& arguments = {},
    std::string_view filename = __builtin_FILE(), std::int64_t line = __builtin_LINE(),
    std::string_view function = __builtin_FUNCTION())
{
    Log::default_()->error(format, arguments, filename, line, function);
}

} // namespace QVFrameworkCoreLogic
