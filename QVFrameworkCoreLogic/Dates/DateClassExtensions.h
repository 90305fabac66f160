#pragma once

// The date operations hosts reach at run time under their qv names: ordering, one calendar component by
// the platform's unit flag, and day arithmetic. Gregorian calendar; without a time zone, the current
// default zone. Component reads of a date the calendar cannot read give 0.

#include "Platform/Foundation/Dates/Calendar.h"
#include "Platform/Foundation/Dates/Date.h"
#include "Platform/Foundation/Dates/TimeZone.h"

#include <cstdint>
#include <optional>

namespace QVFrameworkCoreLogic {

// qvIsEarlierThan: / qvIsLaterThan: (equal dates are neither).
bool isEarlierThan(Foundation::Date date, Foundation::Date other);
bool isLaterThan(Foundation::Date date, Foundation::Date other);

// getCalendarTimeUnitWithComponent: the component the unit flag names: era 2, year 4, month 8, hour 32,
// minute 64, second 128, weekday 512, weekday ordinal 1024; every other flag (day 16 included, and
// week of year) reads the day of the month.
int getCalendarTimeUnitWith(Foundation::Date date, Foundation::Calendar::Unit component);
// The same in the given time zone, or the default one without.
int getCalendarTimeUnit(Foundation::Date date, const std::optional<Foundation::TimeZone>& timeZone,
    Foundation::Calendar::Unit component);

int qvGetSecond(Foundation::Date date, const std::optional<Foundation::TimeZone>& timeZone = std::nullopt);
int qvGetMinute(Foundation::Date date, const std::optional<Foundation::TimeZone>& timeZone = std::nullopt);
int qvGetHour(Foundation::Date date, const std::optional<Foundation::TimeZone>& timeZone = std::nullopt);
int qvGetDayOfWeek(Foundation::Date date);
int qvGetDayOfMonth(
    Foundation::Date date, const std::optional<Foundation::TimeZone>& timeZone = std::nullopt);

// The date that many days later (earlier for a negative count), the wall-clock time kept; nothing when
// it cannot be made.
std::optional<Foundation::Date> datebyAddingDays(
    Foundation::Date date, std::int64_t days, const std::optional<Foundation::TimeZone>& timeZone);
// qvDateByAddingDays: the same in the default time zone.
std::optional<Foundation::Date> qvDateByAddingDays(Foundation::Date date, std::int64_t days);

// qvDateOnSameDay:timezone: year, month and day equal in that time zone (the default one without).
bool qvDateOnSameDay(
    Foundation::Date date, Foundation::Date other, const std::optional<Foundation::TimeZone>& timeZone);

} // namespace QVFrameworkCoreLogic
