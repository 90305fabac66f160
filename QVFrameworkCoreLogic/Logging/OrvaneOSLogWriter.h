#pragma once

#include "QVFrameworkCoreLogic/Logging/OrvaneLogWriter.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneOSLogExecutable.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace OSLog {
class Logger;
}

namespace QVFrameworkCoreLogic {

// Writes records to the unified log under one subsystem, one platform logger per category (made on
// first sight and kept for the writer's life). The line is "L:0042 Store (save): message"; the
// writer applies no threshold of its own. Safe to use from several threads.
class OrvaneOSLogWriter : public OrvaneLogWriter {
public:
    static std::shared_ptr<OrvaneOSLogWriter> create(
        std::string subsystem, std::shared_ptr<OrvaneOSLogExecutable> logExecutable);
    ~OrvaneOSLogWriter() override;

    const std::string& subsystem() const noexcept { return m_subsystem; }
    const std::shared_ptr<OrvaneOSLogExecutable>& logExecutable() const noexcept { return m_logExecutable; }

    void log(const OrvaneLogData& data) override;

protected:
    OrvaneOSLogWriter(std::string subsystem, std::shared_ptr<OrvaneOSLogExecutable> logExecutable);

private:
    const OSLog::Logger& logger(const std::string& category);

    const std::string m_subsystem;
    const std::shared_ptr<OrvaneOSLogExecutable> m_logExecutable;
    std::mutex m_loggersLock;
    std::unordered_map<std::string, std::unique_ptr<OSLog::Logger>> m_loggers;
};

} // namespace QVFrameworkCoreLogic
