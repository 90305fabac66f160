#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace OSLog {
enum class LogType : std::uint8_t;
}

namespace QVFrameworkCoreLogic {

// The logger family's levels, ordered by raw value: debug 0, info 1, notice 2, error 3, fault 4.
class OrvaneLogLevel {
public:
    static const OrvaneLogLevel debug;
    static const OrvaneLogLevel info;
    static const OrvaneLogLevel notice;
    static const OrvaneLogLevel error;
    static const OrvaneLogLevel fault;

    // None outside 0 to 4.
    static constexpr std::optional<OrvaneLogLevel> fromRaw(std::int64_t rawValue);
    constexpr std::int64_t rawValue() const noexcept { return m_rawValue; }

    constexpr auto operator<=>(const OrvaneLogLevel&) const = default;

    // The console writer's mark ("⚫️", "🔵", "☢️", "⛔️", "🔥").
    std::string_view consoleMark() const noexcept;
    // The unified-log type: debug, info, default, error, fault.
    OSLog::LogType osLogType() const noexcept;

private:
    constexpr explicit OrvaneLogLevel(std::int64_t rawValue)
        : m_rawValue(rawValue)
    { }
    std::int64_t m_rawValue;
};

inline constexpr OrvaneLogLevel OrvaneLogLevel::debug { 0 };
inline constexpr OrvaneLogLevel OrvaneLogLevel::info { 1 };
inline constexpr OrvaneLogLevel OrvaneLogLevel::notice { 2 };
inline constexpr OrvaneLogLevel OrvaneLogLevel::error { 3 };
inline constexpr OrvaneLogLevel OrvaneLogLevel::fault { 4 };

constexpr std::optional<OrvaneLogLevel> OrvaneLogLevel::fromRaw(std::int64_t rawValue)
{
    if (rawValue < 0 || rawValue > 4)
        return std::nullopt;
    return OrvaneLogLevel(rawValue);
}

} // namespace QVFrameworkCoreLogic
