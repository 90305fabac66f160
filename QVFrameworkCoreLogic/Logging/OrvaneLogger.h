#pragma once

#include "QVFrameworkCoreLogic/Dispatch/WeakHashTable.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLogCategory.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLogLevel.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLogWriter.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggerObserver.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace QVFrameworkCoreLogic {

// A module's logger: one writer, an enable switch and a level threshold. Every write of the switch
// or the threshold (even one that keeps the value) tells the observers, after the table's lock is
// released, on the writing thread. The switch and the threshold may be used from any thread.
//
// The five level operations accept their arguments and write nothing: they build no record and
// consult neither the switch nor the threshold. The writers are complete and are used directly.
template<OrvaneLogCategory Category> class OrvaneLogger {
public:
    static std::shared_ptr<OrvaneLogger> create(
        std::shared_ptr<OrvaneLogWriter> logWriter, OrvaneLogLevel logLevel, bool isEnabled)
    {
        return std::shared_ptr<OrvaneLogger>(new OrvaneLogger(std::move(logWriter), logLevel, isEnabled));
    }

    virtual ~OrvaneLogger() = default;
    OrvaneLogger(const OrvaneLogger&) = delete;
    OrvaneLogger& operator=(const OrvaneLogger&) = delete;

    const std::shared_ptr<OrvaneLogWriter>& logWriter() const noexcept { return m_logWriter; }

    virtual bool isEnabled() const noexcept { return m_isEnabled.load(std::memory_order_acquire); }
    virtual void setIsEnabled(bool isEnabled)
    {
        m_isEnabled.store(isEnabled, std::memory_order_release);
        notifyIsEnabled();
    }
    // Changes the switch in place; a change that throws stores nothing and notifies no one.
    virtual void modifyIsEnabled(const std::function<void(bool&)>& change)
    {
        bool value = isEnabled();
        change(value);
        setIsEnabled(value);
    }

    virtual OrvaneLogLevel logLevel() const noexcept { return m_logLevel.load(std::memory_order_acquire); }
    virtual void setLogLevel(OrvaneLogLevel logLevel)
    {
        m_logLevel.store(logLevel, std::memory_order_release);
        notifyLogLevel();
    }
    virtual void modifyLogLevel(const std::function<void(OrvaneLogLevel&)>& change)
    {
        OrvaneLogLevel value = logLevel();
        change(value);
        setLogLevel(value);
    }

    // Observers are held weakly; the same object is listed once.
    virtual void add(const std::shared_ptr<OrvaneLoggerObserver>& observer) { m_observers.add(observer); }
    virtual void remove(const std::shared_ptr<OrvaneLoggerObserver>& observer)
    {
        m_observers.remove(observer);
    }

    virtual void debug(std::optional<Category> category, std::string_view message,
        std::string_view filename = __builtin_FILE(), std::int64_t line = __builtin_LINE(),
        std::string_view function = __builtin_FUNCTION())
    {
        ignore(category, message, filename, line, function);
    }
    virtual void info(std::optional<Category> category, std::string_view message,
        std::string_view filename = __builtin_FILE(), std::int64_t line = __builtin_LINE(),
        std::string_view function = __builtin_FUNCTION())
    {
        ignore(category, message, filename, line, function);
    }
    virtual void notice(std::optional<Category> category, std::string_view message,
        std::string_view filename = __builtin_FILE(), std::int64_t line = __builtin_LINE(),
        std::string_view function = __builtin_FUNCTION())
    {
        ignore(category, message, filename, line, function);
    }
    virtual void error(std::optional<Category> category, std::string_view message,
        std::string_view filename = __builtin_FILE(), std::int64_t line = __builtin_LINE(),
        std::string_view function = __builtin_FUNCTION())
    {
        ignore(category, message, filename, line, function);
    }
    virtual void fault(std::optional<Category> category, std::string_view message,
        std::string_view filename = __builtin_FILE(), std::int64_t line = __builtin_LINE(),
        std::string_view function = __builtin_FUNCTION())
    {
        ignore(category, message, filename, line, function);
    }

protected:
    OrvaneLogger(std::shared_ptr<OrvaneLogWriter> logWriter, OrvaneLogLevel logLevel, bool isEnabled)
        : m_logWriter(std::move(logWriter))
        , m_isEnabled(isEnabled)
        , m_logLevel(logLevel)
    { }

private:
    static void ignore(
        const std::optional<Category>&, std::string_view, std::string_view, std::int64_t, std::string_view)
    { }

    void notifyIsEnabled()
    {
        for (const auto& observer : m_observers.allObjects())
            observer->loggerDidChangeIsEnabled(isEnabled());
    }
    void notifyLogLevel()
    {
        for (const auto& observer : m_observers.allObjects())
            observer->loggerDidChangeLogLevel(logLevel());
    }

    const std::shared_ptr<OrvaneLogWriter> m_logWriter;
    WeakHashTable<OrvaneLoggerObserver> m_observers;
    std::atomic<bool> m_isEnabled;
    std::atomic<OrvaneLogLevel> m_logLevel;
};

} // namespace QVFrameworkCoreLogic
