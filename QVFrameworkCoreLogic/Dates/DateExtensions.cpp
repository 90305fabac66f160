/*
 * Does calendar work on dates by asking the thread calendar for the given time zone, then adding
 * to, comparing or rebuilding the fields it returns. A few private helpers carry the work: adding
 * sets a single field, sameFields compares two dates over a set of units, truncated rebuilds a
 * date from its coarser fields, and field reads one number. The public functions choose the unit
 * or set. Rounding up is an addition followed by rounding down, and the in-place forms compute the
 * new date first and store it through replace.
 */
#include "QVFrameworkCoreLogic/Dates/DateExtensions.h"

#include "Platform/Foundation/Dates/DateFormatter.h"
#include "QVFrameworkCoreLogic/Dates/ThreadCalendar.h"

#include <string>

namespace QVFrameworkCoreLogic {

using Foundation::Calendar;
using Foundation::Date;
using Foundation::DateComponents;

namespace {

// The member pointer picks which field of an otherwise empty DateComponents holds the amount, so
// one body serves every unit. A negative amount moves backwards.
std::optional<Date> adding(Date date, std::optional<std::int64_t> DateComponents::*field, std::int64_t amount,
    const OptionalTimeZone& timeZone)
{
    DateComponents components;
    components.*field = amount;
    return Detail::threadCalendar(timeZone).dateByAdding(components, date);
}

// Keeps the old date when there is no result, so callers of the in-place forms get no sign that
// nothing was changed.
void replace(Date& date, const std::optional<Date>& result)
{
    if (result)
        date = *result;
}

// The 0 for an unreadable date stands out for a month or a day, which start at 1, but looks like a
// real value for an hour, minute or second.
int field(Calendar::Unit unit, Date date, const OptionalTimeZone& timeZone)
{
    return Detail::threadCalendar(timeZone).component(unit, date).value_or(0);
}

// The era keeps years before the common era apart from those after it.
constexpr Calendar::Unit s_dateUnits
    = Calendar::Unit::era | Calendar::Unit::year | Calendar::Unit::month | Calendar::Unit::day;
// Each finer set contains the coarser one, so 10:30 on two different days does not match in
// sameFields.
constexpr Calendar::Unit s_hourUnits = s_dateUnits | Calendar::Unit::hour;
constexpr Calendar::Unit s_minuteUnits = s_hourUnits | Calendar::Unit::minute;

// Whether the two dates agree in every field of the set.
bool sameFields(Calendar::Unit units, Date date, Date other, const OptionalTimeZone& timeZone)
{
    Calendar& calendar = Detail::threadCalendar(timeZone);
    auto first = calendar.dateComponents(units, date);
    auto second = calendar.dateComponents(units, other);
    // A date without fields matches nothing, not even itself.
    if (!first || !second)
        return false;
    return *first == *second;
}

// The date made of its own fields of the set; the others start at their first value.
std::optional<Date> truncated(Calendar::Unit units, Date date, const OptionalTimeZone& timeZone)
{
    Calendar& calendar = Detail::threadCalendar(timeZone);
    // The era is among the fields read and goes back in with them; without it a date before the
    // common era would be rebuilt in the common era.
    auto fields = calendar.dateComponents(units, date);
    if (!fields)
        return std::nullopt;
    // Fields outside the requested set come back empty, so an empty hour means the day was the
    // finest unit asked for. For 14:45:30, s_dateUnits leads to 00:00:00 and s_hourUnits to
    // 14:00:00.
    if (!fields->hour)
        fields->hour = 0;
    if (!fields->minute)
        fields->minute = 0;
    // Set without a test because none of the sets passed here contains the second.
    fields->second = 0;
    return calendar.date(*fields);
}

} // namespace

std::optional<Date> addingYears(Date date, std::int64_t years, const OptionalTimeZone& timeZone)
{
    return adding(date, &DateComponents::year, years, timeZone);
}

// Steps do not add up at month ends: January 31 plus two months is March 31, but adding one month
// twice passes through the end of February and lands on March 28 or 29.
std::optional<Date> addingMonths(Date date, std::int64_t months, const OptionalTimeZone& timeZone)
{
    return adding(date, &DateComponents::month, months, timeZone);
}

// The amount goes into the week of year field, so 2 moves the date by 14 calendar days.
std::optional<Date> addingWeeks(Date date, std::int64_t weeks, const OptionalTimeZone& timeZone)
{
    return adding(date, &DateComponents::weekOfYear, weeks, timeZone);
}

std::optional<Date> addingDays(Date date, std::int64_t days, const OptionalTimeZone& timeZone)
{
    return adding(date, &DateComponents::day, days, timeZone);
}

// Adding 24 hours is not the same as adding one day: from 12:00 on the eve of clocks going forward
// an hour, it gives 13:00, while addingDays gives 12:00.
std::optional<Date> addingHours(Date date, std::int64_t hours, const OptionalTimeZone& timeZone)
{
    return adding(date, &DateComponents::hour, hours, timeZone);
}

std::optional<Date> addingMinutes(Date date, std::int64_t minutes, const OptionalTimeZone& timeZone)
{
    return adding(date, &DateComponents::minute, minutes, timeZone);
}

std::optional<Date> addingSeconds(Date date, std::int64_t seconds, const OptionalTimeZone& timeZone)
{
    return adding(date, &DateComponents::second, seconds, timeZone);
}

void addYears(Date& date, std::int64_t years, const OptionalTimeZone& timeZone)
{
    replace(date, addingYears(date, years, timeZone));
}

void addMonths(Date& date, std::int64_t months, const OptionalTimeZone& timeZone)
{
    replace(date, addingMonths(date, months, timeZone));
}

void addWeeks(Date& date, std::int64_t weeks, const OptionalTimeZone& timeZone)
{
    replace(date, addingWeeks(date, weeks, timeZone));
}

void addDays(Date& date, std::int64_t days, const OptionalTimeZone& timeZone)
{
    replace(date, addingDays(date, days, timeZone));
}

void addHours(Date& date, std::int64_t hours, const OptionalTimeZone& timeZone)
{
    replace(date, addingHours(date, hours, timeZone));
}

void addMinutes(Date& date, std::int64_t minutes, const OptionalTimeZone& timeZone)
{
    replace(date, addingMinutes(date, minutes, timeZone));
}

void addSeconds(Date& date, std::int64_t seconds, const OptionalTimeZone& timeZone)
{
    replace(date, addingSeconds(date, seconds, timeZone));
}

// All six fields go in as given and the calendar resolves them together: year 2023, month 14, day
// 1 becomes February 1, 2024.
std::optional<Date> dateWithYear(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
    std::int64_t minute, std::int64_t second, const OptionalTimeZone& timeZone)
{
    DateComponents components;
    components.year = year;
    components.month = month;
    components.day = day;
    components.hour = hour;
    components.minute = minute;
    components.second = second;
    return Detail::threadCalendar(timeZone).date(components);
}

// The formatter is set up on a thread's first call and reused by its later ones. Each thread has
// its own, so no lock is needed, and its settings must stay the same after construction.
std::optional<Date> dateWithHttpDateString(std::string_view text)
{
    // Built once per thread: a formatter costs far more to make than to use.
    thread_local Foundation::DateFormatter formatter = [] {
        Foundation::DateFormatter made;
        made.setDateFormat("EEE, dd MMM yyyy HH:mm:ss z");
        // Fixes the English day and month names that EEE and MMM must match; under the user's own
        // locale "Sun" or "Nov" might not be recognised.
        made.setLocale(Foundation::Locale("en_US_POSIX"));
        made.setTimeZone(Foundation::TimeZone::gmt());
        return made;
    }();
    // A mismatch would be noted by the core-logic logger, which writes nothing in shipped builds.
    return formatter.date(std::string(text));
}

// One calendar request supplies every field, so they all describe the same moment in the same
// zone. The era is requested as part of s_minuteUnits but not returned, so equal results can come
// from years on either side of the common era.
DateValueComponents components(Date date, const OptionalTimeZone& timeZone)
{
    constexpr Calendar::Unit units
        = s_minuteUnits | Calendar::Unit::second | Calendar::Unit::weekOfYear | Calendar::Unit::weekday;
    auto fields = Detail::threadCalendar(timeZone).dateComponents(units, date);
    if (!fields)
        return {};
    auto value = [](const std::optional<std::int64_t>& field) { return static_cast<int>(field.value_or(0)); };
    // The order must follow the declaration of DateValueComponents, with the week before the day
    // of the month and the weekday before the hour. All are int, so a swap would still compile.
    return { value(fields->year), value(fields->month), value(fields->weekOfYear), value(fields->day),
        value(fields->weekday), value(fields->hour), value(fields->minute), value(fields->second) };
}

int year(Date date, const OptionalTimeZone& timeZone)
{
    return field(Calendar::Unit::year, date, timeZone);
}

int month(Date date, const OptionalTimeZone& timeZone)
{
    return field(Calendar::Unit::month, date, timeZone);
}

int weekOfYear(Date date, const OptionalTimeZone& timeZone)
{
    return field(Calendar::Unit::weekOfYear, date, timeZone);
}

int dayOfWeek(Date date, const OptionalTimeZone& timeZone)
{
    return field(Calendar::Unit::weekday, date, timeZone);
}

int dayOfMonth(Date date, const OptionalTimeZone& timeZone)
{
    return field(Calendar::Unit::day, date, timeZone);
}

int hour(Date date, const OptionalTimeZone& timeZone)
{
    return field(Calendar::Unit::hour, date, timeZone);
}

int minute(Date date, const OptionalTimeZone& timeZone)
{
    return field(Calendar::Unit::minute, date, timeZone);
}

int second(Date date, const OptionalTimeZone& timeZone)
{
    return field(Calendar::Unit::second, date, timeZone);
}

int secondsSinceMidnight(Date date, const OptionalTimeZone& timeZone)
{
    constexpr Calendar::Unit units = Calendar::Unit::hour | Calendar::Unit::minute | Calendar::Unit::second;
    auto fields = Detail::threadCalendar(timeZone).dateComponents(units, date);
    if (!fields)
        return 0;
    // This is the clock reading, not the time elapsed: 23:59:59 gives 82800 + 3540 + 59 = 86399,
    // and 12:00 gives 43200 even on a day when the clocks changed in the morning.
    return static_cast<int>(*fields->hour * 3600 + *fields->minute * 60 + *fields->second);
}

// 09:00 tomorrow is earlier than 10:00 today, as 32400 < 36000. An unreadable date counts as
// midnight here and in the two comparisons below.
bool isTimeEarlier(Date date, Date other, const OptionalTimeZone& timeZone)
{
    return secondsSinceMidnight(date, timeZone) < secondsSinceMidnight(other, timeZone);
}

bool isTimeEqual(Date date, Date other, const OptionalTimeZone& timeZone)
{
    return secondsSinceMidnight(date, timeZone) == secondsSinceMidnight(other, timeZone);
}

bool isTimeLater(Date date, Date other, const OptionalTimeZone& timeZone)
{
    return secondsSinceMidnight(date, timeZone) > secondsSinceMidnight(other, timeZone);
}

bool atSameDateHourAndMinute(Date date, Date other, const OptionalTimeZone& timeZone)
{
    return sameFields(s_minuteUnits, date, other, timeZone);
}

bool atSameDateAndHour(Date date, Date other, const OptionalTimeZone& timeZone)
{
    return sameFields(s_hourUnits, date, other, timeZone);
}

// The answer depends on the zone: 23:30 and 00:30 an hour later in GMT are different days, but two
// hours east they are 01:30 and 02:30 of the same day.
bool onSameDay(Date date, Date other, const OptionalTimeZone& timeZone)
{
    return sameFields(s_dateUnits, date, other, timeZone);
}

bool inSameYearAndMonth(Date date, Date other, const OptionalTimeZone& timeZone)
{
    return sameFields(
        Calendar::Unit::era | Calendar::Unit::year | Calendar::Unit::month, date, other, timeZone);
}

bool inSameYear(Date date, Date other, const OptionalTimeZone& timeZone)
{
    return sameFields(Calendar::Unit::era | Calendar::Unit::year, date, other, timeZone);
}

// The whole hour is that of the zone's clock, so with an offset of five and a half hours it falls
// on a half hour of GMT.
std::optional<Date> roundingDownToWholeHour(Date date, const OptionalTimeZone& timeZone)
{
    return truncated(s_hourUnits, date, timeZone);
}

std::optional<Date> roundingDownToWholeMinute(Date date, const OptionalTimeZone& timeZone)
{
    return truncated(s_minuteUnits, date, timeZone);
}

std::optional<Date> roundingDownToMidnight(Date date, const OptionalTimeZone& timeZone)
{
    return truncated(s_dateUnits, date, timeZone);
}

// 14:20 becomes 15:20 and then 15:00. Adding before truncating lets the calendar handle clock
// changes: where 02:00 jumps to 03:00, 01:20 becomes 03:20 and then 03:00.
std::optional<Date> roundingUpToNextWholeHour(Date date, const OptionalTimeZone& timeZone)
{
    auto later = addingHours(date, 1, timeZone);
    return later ? roundingDownToWholeHour(*later, timeZone) : std::nullopt;
}

std::optional<Date> roundingUpToNextWholeMinute(Date date, const OptionalTimeZone& timeZone)
{
    auto later = addingMinutes(date, 1, timeZone);
    return later ? roundingDownToWholeMinute(*later, timeZone) : std::nullopt;
}

// The added day carries over month and year ends: June 30 at 18:00 becomes July 1 at 18:00, then
// July 1 at 00:00.
std::optional<Date> roundingUpToNextMidnight(Date date, const OptionalTimeZone& timeZone)
{
    auto later = addingDays(date, 1, timeZone);
    return later ? roundingDownToMidnight(*later, timeZone) : std::nullopt;
}

void roundDownToWholeHour(Date& date, const OptionalTimeZone& timeZone)
{
    replace(date, roundingDownToWholeHour(date, timeZone));
}

void roundDownToWholeMinute(Date& date, const OptionalTimeZone& timeZone)
{
    replace(date, roundingDownToWholeMinute(date, timeZone));
}

void roundDownToMidnight(Date& date, const OptionalTimeZone& timeZone)
{
    replace(date, roundingDownToMidnight(date, timeZone));
}

// Calling this again moves the date on by another hour, while repeating roundDownToWholeHour
// normally changes nothing more.
void roundUpToNextWholeHour(Date& date, const OptionalTimeZone& timeZone)
{
    replace(date, roundingUpToNextWholeHour(date, timeZone));
}

void roundUpToNextWholeMinute(Date& date, const OptionalTimeZone& timeZone)
{
    replace(date, roundingUpToNextWholeMinute(date, timeZone));
}

void roundUpToNextMidnight(Date& date, const OptionalTimeZone& timeZone)
{
    replace(date, roundingUpToNextMidnight(date, timeZone));
}

} // namespace QVFrameworkCoreLogic
