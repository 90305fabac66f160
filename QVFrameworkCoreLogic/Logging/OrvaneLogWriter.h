#pragma once

#include "QVFrameworkCoreLogic/Logging/OrvaneLogData.h"

namespace QVFrameworkCoreLogic {

// Writes one record of the logger family somewhere.
class OrvaneLogWriter {
public:
    virtual ~OrvaneLogWriter() = default;
    virtual void log(const OrvaneLogData& data) = 0;
};

} // namespace QVFrameworkCoreLogic
