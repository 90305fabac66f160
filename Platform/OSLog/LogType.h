#pragma once

#include <cstdint>
#include <string_view>

namespace OSLog {

// The unified log's message types, from least to most severe.
enum class LogType : std::uint8_t { debug, info, default_, error, fault };

// How a dynamic text is shown in stored entries: private texts are redacted unless private data is
// enabled (Configuration), as on the platform, where dynamic strings are private by default.
enum class Privacy : std::uint8_t { public_, private_ };

// "Debug", "Info", "Default", "Error", "Fault".
std::string_view name(LogType type) noexcept;

} // namespace OSLog
