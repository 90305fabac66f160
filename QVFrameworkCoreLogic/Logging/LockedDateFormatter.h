#pragma once

#include "Platform/Foundation/Dates/Date.h"
#include "Platform/Foundation/Dates/DateFormatter.h"

#include <mutex>
#include <string>

namespace QVFrameworkCoreLogic {

// A date formatter that several logging threads may use at once (a formatter itself may not be).
class LockedDateFormatter {
public:
    // The pattern is fixed at creation; locale and time zone are the current ones at that moment.
    explicit LockedDateFormatter(std::string pattern);

    std::string string(Foundation::Date date) const;
    std::string dateFormat() const;

private:
    mutable std::mutex m_lock;
    Foundation::DateFormatter m_formatter;
};

} // namespace QVFrameworkCoreLogic
