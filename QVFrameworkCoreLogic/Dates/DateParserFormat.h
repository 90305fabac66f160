#pragma once

#include <optional>
#include <string_view>

namespace QVFrameworkCoreLogic {

// The four date layouts DateParser reads, with their raw values.
enum class DateParserFormat : int {
    dateOnly = 0,
    dateTimeZone = 1,
    dateTimeMilliseconds = 2,
    dateTimeMillisecondsZone = 3,
};

// The case for a raw value; none outside 0...3.
constexpr std::optional<DateParserFormat> dateParserFormatFromRaw(int rawValue)
{
    if (rawValue < 0 || rawValue > 3)
        return std::nullopt;
    return static_cast<DateParserFormat>(rawValue);
}

constexpr int rawValue(DateParserFormat format)
{
    return static_cast<int>(format);
}

// The case's date pattern.
constexpr std::string_view parseFormat(DateParserFormat format)
{
    switch (format) {
    case DateParserFormat::dateOnly:
        return "yyyy-MM-dd";
    case DateParserFormat::dateTimeZone:
        return "yyyy-MM-dd'T'HH:mm:ssZZZZ";
    case DateParserFormat::dateTimeMilliseconds:
        return "yyyy-MM-dd'T'HH:mm:ss.SSS";
    case DateParserFormat::dateTimeMillisecondsZone:
        return "yyyy-MM-dd'T'HH:mm:ss.SSSZZZZ";
    }
    return {};
}

} // namespace QVFrameworkCoreLogic
