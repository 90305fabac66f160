/*
 * Answers simple questions about dates by passing them on: ordering comes from the interval
 * between the two dates, component reads go through one function that asks the thread calendar,
 * and day arithmetic and the same-day test are handed to the functions of DateExtensions. The
 * readers of second, minute, hour, weekday and day of the month differ only in the unit they pass.
 */
#include "QVFrameworkCoreLogic/Dates/DateClassExtensions.h"

#include "QVFrameworkCoreLogic/Dates/DateExtensions.h"
#include "QVFrameworkCoreLogic/Dates/ThreadCalendar.h"

namespace QVFrameworkCoreLogic {

using Foundation::Calendar;
using Foundation::Date;

// A difference that is not a number fails this test and the one in isLaterThan, so two false
// answers do not prove the dates equal.
bool isEarlierThan(Date date, Date other)
{
    return date.timeIntervalSince(other) < 0;
}

bool isLaterThan(Date date, Date other)
{
    return date.timeIntervalSince(other) > 0;
}

namespace {
// The four units that break out of the switch end at day, and so does a combination of flags,
// which matches no case: hour with minute is 32 + 64 = 96 and reads the day of the month.
Calendar::Unit readableUnit(Calendar::Unit flag)
{
    switch (flag) {
    case Calendar::Unit::era:
    case Calendar::Unit::year:
    case Calendar::Unit::month:
    case Calendar::Unit::hour:
    case Calendar::Unit::minute:
    case Calendar::Unit::second:
    case Calendar::Unit::weekday:
    case Calendar::Unit::weekdayOrdinal:
        return flag;
    case Calendar::Unit::day:
    case Calendar::Unit::weekOfMonth:
    case Calendar::Unit::weekOfYear:
    case Calendar::Unit::yearForWeekOfYear:
        break;
    }
    return Calendar::Unit::day;
}
} // namespace

int getCalendarTimeUnitWith(Date date, Calendar::Unit component)
{
    return getCalendarTimeUnit(date, std::nullopt, component);
}

int getCalendarTimeUnit(
    Date date, const std::optional<Foundation::TimeZone>& timeZone, Calendar::Unit component)
{
    // The unit is replaced before the calendar is asked, so a week of year request on January 15
    // gives 15.
    return Detail::threadCalendar(timeZone).component(readableUnit(component), date).value_or(0);
}

int qvGetSecond(Date date, const std::optional<Foundation::TimeZone>& timeZone)
{
    return getCalendarTimeUnit(date, timeZone, Calendar::Unit::second);
}

int qvGetMinute(Date date, const std::optional<Foundation::TimeZone>& timeZone)
{
    return getCalendarTimeUnit(date, timeZone, Calendar::Unit::minute);
}

int qvGetHour(Date date, const std::optional<Foundation::TimeZone>& timeZone)
{
    return getCalendarTimeUnit(date, timeZone, Calendar::Unit::hour);
}

int qvGetDayOfWeek(Date date)
{
    // With no time zone to pass, this weekday can belong to another day than a qvGetDayOfMonth
    // read in a given zone.
    return getCalendarTimeUnitWith(date, Calendar::Unit::weekday);
}

int qvGetDayOfMonth(Date date, const std::optional<Foundation::TimeZone>& timeZone)
{
    return getCalendarTimeUnit(date, timeZone, Calendar::Unit::day);
}

std::optional<Date> datebyAddingDays(
    Date date, std::int64_t days, const std::optional<Foundation::TimeZone>& timeZone)
{
    return addingDays(date, days, timeZone);
}

std::optional<Date> qvDateByAddingDays(Date date, std::int64_t days)
{
    return addingDays(date, days);
}

bool qvDateOnSameDay(Date date, Date other, const std::optional<Foundation::TimeZone>& timeZone)
{
    // False also comes back when either date cannot be read.
    return onSameDay(date, other, timeZone);
}

} // namespace QVFrameworkCoreLogic
