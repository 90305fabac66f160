/*
 * Builds the engagement module's logger on first use and hands out the same one afterwards.
 */
#include "OrvaneEngagement/Logging/OrvaneLoggersOE.h"

#include "OrvaneEngagement/Logging/OrvaneOrvaneEngagementOSLogExecutor.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggerSlot.h"

namespace QVFrameworkCoreLogic::OrvaneLoggers {

const std::shared_ptr<OrvaneEngagement::OrvaneEngagementLogger>& OE()
{
    // The slot is never deleted, so the returned reference stays usable during static destruction.
    static const auto* slot
        = new OrvaneLoggerSlot<OrvaneEngagement::OrvaneEngagementLogger>("com.orvanelabs.engagement",
            std::make_shared<OrvaneEngagement::OrvaneOrvaneEngagementOSLogExecutor>());
    return slot->defaultLogger();
}

} // namespace QVFrameworkCoreLogic::OrvaneLoggers
