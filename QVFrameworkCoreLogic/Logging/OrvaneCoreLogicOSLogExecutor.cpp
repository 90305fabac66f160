/*
 * Passes a message to the given logger as private text, asking first whether the type is enabled.
 */
#include "QVFrameworkCoreLogic/Logging/OrvaneCoreLogicOSLogExecutor.h"

#include "Platform/OSLog/Logger.h"

namespace QVFrameworkCoreLogic {

void OrvaneCoreLogicOSLogExecutor::log(
    const OSLog::Logger& logger, OSLog::LogType level, std::string_view message)
{
    if (logger.isEnabled(level))
        logger.log(level, message, OSLog::Privacy::private_);
}

} // namespace QVFrameworkCoreLogic
