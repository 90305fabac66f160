#pragma once

#include "QVFrameworkCoreLogic/Logging/LogDefinitions.h"

#include <memory>

namespace QVFrameworkCoreLogic {

// Where the older log's records go. Called on the logging thread.
class LogWriter {
public:
    virtual ~LogWriter() = default;
    virtual std::shared_ptr<LogDefinitions::FormatOptions> formatOptions() const = 0;
    virtual void setFormatOptions(std::shared_ptr<LogDefinitions::FormatOptions> formatOptions) = 0;
    virtual void log(const LogDefinitions::LogData& data) = 0;
};

} // namespace QVFrameworkCoreLogic
