/*
 * Holds the process-wide log level and private-data switch in one lazily made state, seeded from
 * the environment and then read and changed through atomics.
 */
#include "Platform/OSLog/Configuration.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace OSLog {

namespace {

Configuration::Level levelFromEnvironment()
{
    const char* value = std::getenv("OSLOG_LEVEL");
    std::string_view text = value ? value : "";
    // The match is exact and case-sensitive; an unset or unknown value falls through to the
    // default level.
    if (text == "off")
        return Configuration::Level::off;
    if (text == "info")
        return Configuration::Level::info;
    if (text == "debug")
        return Configuration::Level::debug;
    return Configuration::Level::default_;
}

bool privateDataFromEnvironment()
{
    const char* value = std::getenv("OSLOG_PRIVATE_DATA");
    return value && std::string_view(value) == "enable";
}

struct State {
    std::atomic<Configuration::Level> level { levelFromEnvironment() };
    std::atomic<bool> privateData { privateDataFromEnvironment() };
};

State& state()
{
    // Initialised once even when several threads arrive together, so later changes to the
    // environment have no effect.
    static State s;
    return s;
}

} // namespace

Configuration::Level Configuration::level() noexcept
{
    // Relaxed order is enough because the level guards no other data.
    return state().level.load(std::memory_order_relaxed);
}

void Configuration::setLevel(Level level) noexcept
{
    state().level.store(level, std::memory_order_relaxed);
}

bool Configuration::isPrivateDataEnabled() noexcept
{
    return state().privateData.load(std::memory_order_relaxed);
}

void Configuration::setPrivateDataEnabled(bool enabled) noexcept
{
    state().privateData.store(enabled, std::memory_order_relaxed);
}

bool Configuration::isEnabled(LogType type) noexcept
{
    switch (level()) {
    case Level::off:
        return false;
    case Level::default_:
        // Relies on LogType being declared from least to most severe: default, error and fault
        // pass, info and debug do not.
        return type >= LogType::default_;
    case Level::info:
        return type >= LogType::info;
    case Level::debug:
        return true;
    }
    return false;
}

} // namespace OSLog
