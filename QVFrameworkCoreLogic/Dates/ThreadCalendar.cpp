#include "QVFrameworkCoreLogic/Dates/ThreadCalendar.h"

namespace QVFrameworkCoreLogic::Detail {

Foundation::Calendar& threadCalendar(const std::optional<Foundation::TimeZone>& timeZone)
{
    thread_local Foundation::Calendar calendar(Foundation::Calendar::Identifier::gregorian);
    // Set on each call because the calendar keeps its previous caller's zone; a reference still
    // held from before changes zone too.
    calendar.setTimeZone(timeZone ? *timeZone : Foundation::TimeZone::current());
    return calendar;
}

} // namespace QVFrameworkCoreLogic::Detail
