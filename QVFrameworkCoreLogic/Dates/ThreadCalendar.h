#pragma once

// Internal to the date extensions: the calling thread's Gregorian calendar, set to the requested time
// zone or, without one, to the current default zone as it is at this call. Each thread has its own, so
// the extensions need no lock; making a calendar costs far more than reusing one.

#include "Platform/Foundation/Dates/Calendar.h"
#include "Platform/Foundation/Dates/TimeZone.h"

#include <optional>

namespace QVFrameworkCoreLogic::Detail {

Foundation::Calendar& threadCalendar(const std::optional<Foundation::TimeZone>& timeZone);

} // namespace QVFrameworkCoreLogic::Detail
