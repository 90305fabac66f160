#pragma once

#include "Abacor/Shared/Log.h"

#include <cstdint>
#include <memory>
#include <string_view>

// The text-to-equation stages write their progress through an optional log. A line is composed
// only when a log is given and records that level, so that a parser without a log spends nothing
// on texts nobody reads.
namespace Abacor::TextToEquationLog {

enum class Level { debug, warning, error };

inline bool records(const std::shared_ptr<Log>& logger, Level level)
{
    if (!logger)
        return false;
    auto options = logger->logOptions();
    if (!options.isEnabled || !logger->logWriter())
        return false;
    switch (level) {
    case Level::debug:
        return options.logDebug;
    case Level::warning:
        return options.logWarnings;
    case Level::error:
        return options.logErrors;
    }
    return false;
}

// `compose` gives the line (a std::string); it is called only when the line is recorded.
template<class Compose>
void write(const std::shared_ptr<Log>& logger, Level level, Compose&& compose,
    std::string_view filename = __builtin_FILE(), std::int64_t line = __builtin_LINE(),
    std::string_view function = __builtin_FUNCTION())
{
    if (!records(logger, level))
        return;
    auto message = compose();
    switch (level) {
    case Level::debug:
        logger->debug(message, {}, filename, line, function);
        break;
    case Level::warning:
        logger->warning(message, {}, filename, line, function);
        break;
    case Level::error:
        logger->error(message, {}, filename, line, function);
        break;
    }
}

} // namespace Abacor::TextToEquationLog
