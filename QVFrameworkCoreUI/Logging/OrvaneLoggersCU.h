#pragma once

#include "QVFrameworkCoreLogic/Logging/OrvaneLogger.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggers.h"
#include "QVFrameworkCoreUI/Logging/OrvaneCoreUILogCategory.h"

#include <memory>

namespace QVFrameworkCoreUI {

using OrvaneCoreUILogger = QVFrameworkCoreLogic::OrvaneLogger<OrvaneCoreUILogCategory>;

} // namespace QVFrameworkCoreUI

// The UI module's member of the shared loggers namespace.
namespace QVFrameworkCoreLogic::OrvaneLoggers {

// The UI module's logger, kept in an OrvaneLoggerSlot: made once, on the first read or write from
// any thread, enabled, level error, writing to the unified log under "com.orvanelabs.coreui". A
// write replaces it (and lets the previous one go); null puts that default back, so a read never
// gives none. Reads and writes may race safely.
std::shared_ptr<QVFrameworkCoreUI::OrvaneCoreUILogger> CU();
void setCU(std::shared_ptr<QVFrameworkCoreUI::OrvaneCoreUILogger> logger);

} // namespace QVFrameworkCoreLogic::OrvaneLoggers

namespace QVFrameworkCoreUI {
namespace OrvaneLoggers = QVFrameworkCoreLogic::OrvaneLoggers;
} // namespace QVFrameworkCoreUI
