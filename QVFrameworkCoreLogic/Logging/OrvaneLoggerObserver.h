#pragma once

#include "QVFrameworkCoreLogic/Logging/OrvaneLogLevel.h"

namespace QVFrameworkCoreLogic {

// Told after every write of a logger's switch or level, with the logger's current value, on the
// thread that wrote it. Held weakly by the logger.
class OrvaneLoggerObserver {
public:
    virtual ~OrvaneLoggerObserver() = default;
    virtual void loggerDidChangeIsEnabled(bool isEnabled) = 0;
    virtual void loggerDidChangeLogLevel(OrvaneLogLevel logLevel) = 0;
};

} // namespace QVFrameworkCoreLogic
