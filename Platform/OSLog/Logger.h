#pragma once

#include "Platform/OSLog/LogType.h"

#include <string>
#include <string_view>

namespace OSLog {

// A unified-log logger for one subsystem and category. Cheap to make, safe to use from any thread.
class Logger {
public:
    Logger(std::string subsystem, std::string category);

    const std::string& subsystem() const noexcept { return m_subsystem; }
    const std::string& category() const noexcept { return m_category; }

    // Whether messages of this type are written (the process's log configuration decides).
    bool isEnabled(LogType type) const noexcept;

    // Writes one entry of the given type whose text is `message` as it stands (it is never read as a
    // format). Nothing is written when the type is not enabled.
    void log(LogType type, std::string_view message, Privacy privacy = Privacy::private_) const;

private:
    std::string m_subsystem;
    std::string m_category;
};

} // namespace OSLog
