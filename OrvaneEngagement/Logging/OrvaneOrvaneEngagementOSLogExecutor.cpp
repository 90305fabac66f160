#include "OrvaneEngagement/Logging/OrvaneOrvaneEngagementOSLogExecutor.h"

#include "QVFrameworkCoreLogic/Logging/OrvaneCoreLogicOSLogExecutor.h"

namespace OrvaneEngagement {

void OrvaneOrvaneEngagementOSLogExecutor::log(
    const OSLog::Logger& logger, OSLog::LogType level, std::string_view message)
{
    // The same call as the core-logic module's: the type is asked for first, so a disabled one costs
    // one query and no copy of the message.
    QVFrameworkCoreLogic::OrvaneCoreLogicOSLogExecutor().log(logger, level, message);
}

} // namespace OrvaneEngagement
