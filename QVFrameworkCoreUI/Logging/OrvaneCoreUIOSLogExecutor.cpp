#include "QVFrameworkCoreUI/Logging/OrvaneCoreUIOSLogExecutor.h"

#include "Platform/OSLog/Logger.h"

namespace QVFrameworkCoreUI {

void OrvaneCoreUIOSLogExecutor::log(
    const OSLog::Logger& logger, OSLog::LogType level, std::string_view message)
{
    // The type is asked for first, so a disabled one costs nothing more.
    if (logger.isEnabled(level))
        logger.log(level, message);
}

} // namespace QVFrameworkCoreUI
