#pragma once

#include "QVFrameworkCoreLogic/Logging/CoreLogicLog.h"

#include <exception>
#include <string>
#include <string_view>

namespace QVFrameworkCoreLogic::CacheLog {

// The unified log's subsystem and category of the cache's own reports.
inline constexpr std::string_view subsystem = CoreLogicLog::subsystem;
inline constexpr std::string_view category = "Cache";

// Writes one error of the cache to the unified log (CoreLogicLog::error): what failed and why (paths,
// SQLite's and the system's texts), never a key or a value.
void error(std::string_view message);

// An error's cause in words: SQLite's text for its result code ("database or disk is full"), or the
// error's own text.
std::string causeOf(const std::exception& failure);

} // namespace QVFrameworkCoreLogic::CacheLog
