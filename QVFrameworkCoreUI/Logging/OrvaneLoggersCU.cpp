/*
 * Keeps the UI module's logger in one function-local slot through which the getter and the setter
 * both go, so whichever is called first builds it with its default.
 */
#include "QVFrameworkCoreUI/Logging/OrvaneLoggersCU.h"

#include "QVFrameworkCoreLogic/Logging/OrvaneLoggerSlot.h"
#include "QVFrameworkCoreUI/Logging/OrvaneCoreUIOSLogExecutor.h"

#include <utility>

namespace QVFrameworkCoreLogic::OrvaneLoggers {

namespace {

OrvaneLoggerSlot<QVFrameworkCoreUI::OrvaneCoreUILogger>& coreUILoggerSlot()
{
    // Never deleted, so code that logs during static destruction still finds a live slot.
    static auto* slot = new OrvaneLoggerSlot<QVFrameworkCoreUI::OrvaneCoreUILogger>(
        "com.orvanelabs.coreui", std::make_shared<QVFrameworkCoreUI::OrvaneCoreUIOSLogExecutor>());
    return *slot;
}

} // namespace

std::shared_ptr<QVFrameworkCoreUI::OrvaneCoreUILogger> CU()
{
    return coreUILoggerSlot().logger();
}

void setCU(std::shared_ptr<QVFrameworkCoreUI::OrvaneCoreUILogger> logger)
{
    coreUILoggerSlot().setLogger(std::move(logger));
}

} // namespace QVFrameworkCoreLogic::OrvaneLoggers
