#pragma once

#include "QVFrameworkCoreLogic/Logging/OrvaneOSLogExecutable.h"

namespace OrvaneEngagement {

// The engagement module's call into the unified log: one record of the given type whose single
// argument is the message, with the log's default handling of dynamic texts (private), when the
// handle has that type enabled; nothing otherwise. Stateless; any thread.
class OrvaneOrvaneEngagementOSLogExecutor final : public QVFrameworkCoreLogic::OrvaneOSLogExecutable {
public:
    void log(const OSLog::Logger& logger, OSLog::LogType level, std::string_view message) override;
};

} // namespace OrvaneEngagement
