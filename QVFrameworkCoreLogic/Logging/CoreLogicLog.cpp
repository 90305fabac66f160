#include "QVFrameworkCoreLogic/Logging/CoreLogicLog.h"

#include "Platform/OSLog/Logger.h"

#include <string>

namespace QVFrameworkCoreLogic::CoreLogicLog {

void error(std::string_view category, std::string_view message)
{
    // Made per report (a logger is two texts): nothing static to outlive at exit.
    OSLog::Logger(std::string(subsystem), std::string(category))
        .log(OSLog::LogType::error, message, OSLog::Privacy::public_);
}

} // namespace QVFrameworkCoreLogic::CoreLogicLog
