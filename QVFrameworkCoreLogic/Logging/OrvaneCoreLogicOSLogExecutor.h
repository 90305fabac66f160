#pragma once

#include "QVFrameworkCoreLogic/Logging/OrvaneOSLogExecutable.h"

namespace QVFrameworkCoreLogic {

// Writes one entry of the given type, the text as its single private string argument, when the
// logger has that type enabled; otherwise nothing.
class OrvaneCoreLogicOSLogExecutor final : public OrvaneOSLogExecutable {
public:
    void log(const OSLog::Logger& logger, OSLog::LogType level, std::string_view message) override;
};

} // namespace QVFrameworkCoreLogic
