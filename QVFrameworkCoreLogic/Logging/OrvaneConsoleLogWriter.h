#pragma once

#include "QVFrameworkCoreLogic/Logging/LockedDateFormatter.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneConsoleLogExecutable.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLogWriter.h"

#include <memory>

namespace QVFrameworkCoreLogic {

// Writes records as console lines:
//   [14:03:07.251 ⛔️] - General - Store save L:0042 - disk full
// The time pattern is "HH:mm:ss.SSS" in the locale and time zone current when the writer is made.
// A value: copies share the date formatter, as they share the executor.
class OrvaneConsoleLogWriter final : public OrvaneLogWriter {
public:
    explicit OrvaneConsoleLogWriter(std::shared_ptr<OrvaneConsoleLogExecutable> logExecutable);

    const std::shared_ptr<OrvaneConsoleLogExecutable>& logExecutable() const noexcept
    {
        return m_logExecutable;
    }

    void log(const OrvaneLogData& data) override;

    // The line `log` hands to the executor.
    std::string line(const OrvaneLogData& data) const;

private:
    std::shared_ptr<const LockedDateFormatter> m_dateFormatter;
    std::shared_ptr<OrvaneConsoleLogExecutable> m_logExecutable;
};

} // namespace QVFrameworkCoreLogic
