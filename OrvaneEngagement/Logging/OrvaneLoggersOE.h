#pragma once

#include "OrvaneEngagement/Logging/OrvaneOrvaneEngagementLogCategory.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLogger.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggers.h"

#include <memory>

namespace OrvaneEngagement {

using OrvaneEngagementLogger = QVFrameworkCoreLogic::OrvaneLogger<OrvaneOrvaneEngagementLogCategory>;

} // namespace OrvaneEngagement

// The engagement module's member of the shared loggers namespace.
namespace QVFrameworkCoreLogic::OrvaneLoggers {

// The engagement module's logger, read-only: the default of an OrvaneLoggerSlot, made once, on the
// first read from any thread (concurrent first reads get the same object), enabled, level error,
// writing to the unified log under "com.orvanelabs.engagement". Its switch and level are changed on
// the logger itself.
const std::shared_ptr<OrvaneEngagement::OrvaneEngagementLogger>& OE();

} // namespace QVFrameworkCoreLogic::OrvaneLoggers

namespace OrvaneEngagement {
namespace OrvaneLoggers = QVFrameworkCoreLogic::OrvaneLoggers;
} // namespace OrvaneEngagement
