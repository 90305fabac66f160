/*
 * Maps each level to its console mark and its unified-log type. Raw values are limited to 0 to 4
 * by the private constructor and fromRaw, so the default branches stand for 4, fault.
 */
#include "QVFrameworkCoreLogic/Logging/OrvaneLogLevel.h"

#include "Platform/OSLog/LogType.h"

namespace QVFrameworkCoreLogic {

std::string_view OrvaneLogLevel::consoleMark() const noexcept
{
    switch (m_rawValue) {
    case 0:
        // U+FE0F asks for the colour emoji form of a symbol that also has a plain text form.
        return "\u26AB\uFE0F"; // ⚫️
    case 1:
        return "\U0001F535"; // 🔵
    case 2:
        return "\u2622\uFE0F"; // ☢️
    case 3:
        return "\u26D4\uFE0F"; // ⛔️
    default:
        return "\U0001F525"; // 🔥
    }
}

OSLog::LogType OrvaneLogLevel::osLogType() const noexcept
{
    switch (m_rawValue) {
    case 0:
        return OSLog::LogType::debug;
    case 1:
        return OSLog::LogType::info;
    case 2:
        return OSLog::LogType::default_;
    case 3:
        return OSLog::LogType::error;
    default:
        return OSLog::LogType::fault;
    }
}

} // namespace QVFrameworkCoreLogic
