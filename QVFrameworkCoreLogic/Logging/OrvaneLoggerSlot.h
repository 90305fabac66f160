#pragma once

#include "QVFrameworkCoreLogic/Logging/OrvaneLogLevel.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneOSLogExecutable.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneOSLogWriter.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace QVFrameworkCoreLogic {

// Where one module keeps its logger (`OrvaneLoggers::CL()`, `CU()`, `OE()`): the module's default,
// made with the slot (enabled, level error, writing to the unified log under the module's
// subsystem), and the logger in use, which is never null. Setting null puts the default back, so a
// module that lets its logger be replaced never hands out none. A module keeps its slot in a
// function-local static that it never destroys: the slot is made once, on the first use from any
// thread, and logging during exit stays safe. Every member may be used from any thread, reads and
// writes racing safely; a logger that is replaced is released outside the lock.
template<class Logger> class OrvaneLoggerSlot {
public:
    OrvaneLoggerSlot(std::string subsystem, std::shared_ptr<OrvaneOSLogExecutable> logExecutable)
        : m_defaultLogger(
            Logger::create(OrvaneOSLogWriter::create(std::move(subsystem), std::move(logExecutable)),
                OrvaneLogLevel::error, true))
        , m_logger(m_defaultLogger)
    { }
    OrvaneLoggerSlot(const OrvaneLoggerSlot&) = delete;
    OrvaneLoggerSlot& operator=(const OrvaneLoggerSlot&) = delete;

    // The module's default, the same object for the slot's life. A module whose logger is not
    // replaceable hands this out (by reference: it never changes).
    const std::shared_ptr<Logger>& defaultLogger() const noexcept { return m_defaultLogger; }

    // The logger in use: the last one set, or the default.
    std::shared_ptr<Logger> logger() const
    {
        std::lock_guard lock(m_mutex);
        return m_logger;
    }

    // Puts `logger` in use; null puts the default back.
    void setLogger(std::shared_ptr<Logger> logger)
    {
        if (!logger)
            logger = m_defaultLogger;
        std::shared_ptr<Logger> previous;
        {
            std::lock_guard lock(m_mutex);
            previous = std::exchange(m_logger, std::move(logger));
        }
        // `previous` goes here, outside the lock.
    }

private:
    const std::shared_ptr<Logger> m_defaultLogger;
    mutable std::mutex m_mutex;
    std::shared_ptr<Logger> m_logger;
};

} // namespace QVFrameworkCoreLogic
