#include "OrvaneEngagement/Logging/OrvaneLoggersOE.h"

#include "OrvaneEngagement/Logging/OrvaneOrvaneEngagementOSLogExecutor.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneOSLogWriter.h"

namespace QVFrameworkCoreLogic::OrvaneLoggers {

const std::shared_ptr<OrvaneEngagement::OrvaneEngagementLogger>& OE()
{
    // The function-local static is the once-guard. Never destroyed, so logging during exit stays safe.
    static const auto* logger = new std::shared_ptr<OrvaneEngagement::OrvaneEngagementLogger>(
        OrvaneEngagement::OrvaneEngagementLogger::create(
            OrvaneOSLogWriter::create("com.orvanelabs.engagement",
                std::make_shared<OrvaneEngagement::OrvaneOrvaneEngagementOSLogExecutor>()),
            OrvaneLogLevel::error, true));
    return *logger;
}

} // namespace QVFrameworkCoreLogic::OrvaneLoggers
