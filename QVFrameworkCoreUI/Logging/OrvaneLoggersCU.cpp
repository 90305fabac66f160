#include "QVFrameworkCoreUI/Logging/OrvaneLoggersCU.h"

#include "QVFrameworkCoreLogic/Logging/OrvaneOSLogWriter.h"
#include "QVFrameworkCoreUI/Logging/OrvaneCoreUIOSLogExecutor.h"

#include <mutex>
#include <utility>

namespace QVFrameworkCoreLogic::OrvaneLoggers {

namespace {

// The once-guard is the function-local static; the lock only guards replacing the stored logger.
struct CoreUILoggerSlot {
    std::mutex mutex;
    std::shared_ptr<QVFrameworkCoreUI::OrvaneCoreUILogger> logger;
};

CoreUILoggerSlot& coreUILoggerSlot()
{
    // Lives for the process: never destroyed, so logging during exit stays safe.
    static auto* slot = new CoreUILoggerSlot { {},
        QVFrameworkCoreUI::OrvaneCoreUILogger::create(
            OrvaneOSLogWriter::create(
                "com.orvanelabs.coreui", std::make_shared<QVFrameworkCoreUI::OrvaneCoreUIOSLogExecutor>()),
            OrvaneLogLevel::error, true) };
    return *slot;
}

} // namespace

std::shared_ptr<QVFrameworkCoreUI::OrvaneCoreUILogger> CU()
{
    auto& slot = coreUILoggerSlot();
    std::lock_guard lock(slot.mutex);
    return slot.logger;
}

void setCU(std::shared_ptr<QVFrameworkCoreUI::OrvaneCoreUILogger> logger)
{
    auto& slot = coreUILoggerSlot();
    std::shared_ptr<QVFrameworkCoreUI::OrvaneCoreUILogger> previous;
    {
        std::lock_guard lock(slot.mutex);
        previous = std::exchange(slot.logger, std::move(logger));
    }
    // `previous` goes here, outside the lock.
}

} // namespace QVFrameworkCoreLogic::OrvaneLoggers
