/*
 * Turns a log type into the fixed word shown in entries; a value outside the enumeration reads as
 * Default.
 */
#include "Platform/OSLog/LogType.h"

namespace OSLog {

std::string_view name(LogType type) noexcept
{
    switch (type) {
    case LogType::debug:
        return "Debug";
    case LogType::info:
        return "Info";
    case LogType::default_:
        return "Default";
    case LogType::error:
        return "Error";
    case LogType::fault:
        return "Fault";
    }
    return "Default";
}

} // namespace OSLog
