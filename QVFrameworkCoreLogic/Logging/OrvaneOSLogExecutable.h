#pragma once

#include "Platform/OSLog/LogType.h"

#include <string_view>

namespace OSLog {
class Logger;
}

namespace QVFrameworkCoreLogic {

// The last step of the unified-log writer: the call into the system log, replaceable in tests.
class OrvaneOSLogExecutable {
public:
    virtual ~OrvaneOSLogExecutable() = default;
    virtual void log(const OSLog::Logger& logger, OSLog::LogType level, std::string_view message) = 0;
};

} // namespace QVFrameworkCoreLogic
