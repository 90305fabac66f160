#pragma once

#include "Platform/OSLog/LogType.h"

namespace OSLog {

// The process-wide log configuration. As on the platform, default, error and fault messages are
// enabled and info and debug are not, unless configured: OSLOG_LEVEL=off|default|info|debug in the
// environment (read once, at first use) or setLevel. OSLOG_PRIVATE_DATA=enable shows private texts.
class Configuration {
public:
    enum class Level : std::uint8_t { off, default_, info, debug };

    static Level level() noexcept;
    static void setLevel(Level level) noexcept;

    static bool isPrivateDataEnabled() noexcept;
    static void setPrivateDataEnabled(bool enabled) noexcept;

    // Whether messages of this type are written under the current level.
    static bool isEnabled(LogType type) noexcept;
};

} // namespace OSLog
