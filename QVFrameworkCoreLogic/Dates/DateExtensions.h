#pragma once

// Calendar arithmetic, comparison, component reading and rounding on dates, in the Gregorian calendar.
// Every operation takes an optional time zone; without one it works in the current default zone, read
// at each call. Operations that make a date give nothing when the calendar cannot make it (a date that is
// not finite, or out of the calendar's range); the mutating forms then leave the date unchanged.
// Component reads of such a date give 0.

#include "Platform/Foundation/Dates/Date.h"
#include "Platform/Foundation/Dates/TimeZone.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace QVFrameworkCoreLogic {

using OptionalTimeZone = std::optional<Foundation::TimeZone>;

// adding(years:in:) ... adding(seconds:in:): one calendar field added without wrapping. Years, months,
// weeks and days keep the wall-clock time (January 31 plus one month is the last day of February);
// hours, minutes and seconds are exact lengths of time.
std::optional<Foundation::Date> addingYears(
    Foundation::Date date, std::int64_t years, const OptionalTimeZone& timeZone = std::nullopt);
std::optional<Foundation::Date> addingMonths(
    Foundation::Date date, std::int64_t months, const OptionalTimeZone& timeZone = std::nullopt);
std::optional<Foundation::Date> addingWeeks(
    Foundation::Date date, std::int64_t weeks, const OptionalTimeZone& timeZone = std::nullopt);
std::optional<Foundation::Date> addingDays(
    Foundation::Date date, std::int64_t days, const OptionalTimeZone& timeZone = std::nullopt);
std::optional<Foundation::Date> addingHours(
    Foundation::Date date, std::int64_t hours, const OptionalTimeZone& timeZone = std::nullopt);
std::optional<Foundation::Date> addingMinutes(
    Foundation::Date date, std::int64_t minutes, const OptionalTimeZone& timeZone = std::nullopt);
std::optional<Foundation::Date> addingSeconds(
    Foundation::Date date, std::int64_t seconds, const OptionalTimeZone& timeZone = std::nullopt);

// add(years:in:) ... add(seconds:in:): the same in place.
void addYears(Foundation::Date& date, std::int64_t years, const OptionalTimeZone& timeZone = std::nullopt);
void addMonths(Foundation::Date& date, std::int64_t months, const OptionalTimeZone& timeZone = std::nullopt);
void addWeeks(Foundation::Date& date, std::int64_t weeks, const OptionalTimeZone& timeZone = std::nullopt);
void addDays(Foundation::Date& date, std::int64_t days, const OptionalTimeZone& timeZone = std::nullopt);
void addHours(Foundation::Date& date, std::int64_t hours, const OptionalTimeZone& timeZone = std::nullopt);
void addMinutes(
    Foundation::Date& date, std::int64_t minutes, const OptionalTimeZone& timeZone = std::nullopt);
void addSeconds(
    Foundation::Date& date, std::int64_t seconds, const OptionalTimeZone& timeZone = std::nullopt);

// init(year:month:day:hour:minute:second:in:): the date of those fields (out-of-range fields carry over).
std::optional<Foundation::Date> dateWithYear(std::int64_t year, std::int64_t month, std::int64_t day,
    std::int64_t hour, std::int64_t minute, std::int64_t second,
    const OptionalTimeZone& timeZone = std::nullopt);

// init(httpDateString:): an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT"), read the same under every
// locale and time zone; nothing for text in another layout.
std::optional<Foundation::Date> dateWithHttpDateString(std::string_view text);

// components(in:): the fields, read in one call. dayOfWeek is 1 for Sunday.
struct DateValueComponents {
    int year = 0;
    int month = 0;
    int weekOfYear = 0;
    int dayOfMonth = 0;
    int dayOfWeek = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const DateValueComponents&) const = default;
};
DateValueComponents components(Foundation::Date date, const OptionalTimeZone& timeZone = std::nullopt);

int year(Foundation::Date date, const OptionalTimeZone& timeZone = std::nullopt);
int month(Foundation::Date date, const OptionalTimeZone& timeZone = std::nullopt);
int weekOfYear(Foundation::Date date, const OptionalTimeZone& timeZone = std::nullopt);
int dayOfWeek(Foundation::Date date, const OptionalTimeZone& timeZone = std::nullopt);
int dayOfMonth(Foundation::Date date, const OptionalTimeZone& timeZone = std::nullopt);
int hour(Foundation::Date date, const OptionalTimeZone& timeZone = std::nullopt);
int minute(Foundation::Date date, const OptionalTimeZone& timeZone = std::nullopt);
int second(Foundation::Date date, const OptionalTimeZone& timeZone = std::nullopt);

// hour x 3600 + minute x 60 + second.
int secondsSinceMidnight(Foundation::Date date, const OptionalTimeZone& timeZone = std::nullopt);

// Compare the times of day only (the days do not matter).
bool isTimeEarlier(
    Foundation::Date date, Foundation::Date other, const OptionalTimeZone& timeZone = std::nullopt);
bool isTimeEqual(
    Foundation::Date date, Foundation::Date other, const OptionalTimeZone& timeZone = std::nullopt);
bool isTimeLater(
    Foundation::Date date, Foundation::Date other, const OptionalTimeZone& timeZone = std::nullopt);

// Equal calendar fields, from the year down to the named one.
bool atSameDateHourAndMinute(
    Foundation::Date date, Foundation::Date other, const OptionalTimeZone& timeZone = std::nullopt);
bool atSameDateAndHour(
    Foundation::Date date, Foundation::Date other, const OptionalTimeZone& timeZone = std::nullopt);
bool onSameDay(
    Foundation::Date date, Foundation::Date other, const OptionalTimeZone& timeZone = std::nullopt);
bool inSameYearAndMonth(
    Foundation::Date date, Foundation::Date other, const OptionalTimeZone& timeZone = std::nullopt);
bool inSameYear(
    Foundation::Date date, Foundation::Date other, const OptionalTimeZone& timeZone = std::nullopt);

// The date rebuilt from its own fields down to the hour, the minute or the day (the rest 0).
std::optional<Foundation::Date> roundingDownToWholeHour(
    Foundation::Date date, const OptionalTimeZone& timeZone = std::nullopt);
std::optional<Foundation::Date> roundingDownToWholeMinute(
    Foundation::Date date, const OptionalTimeZone& timeZone = std::nullopt);
std::optional<Foundation::Date> roundingDownToMidnight(
    Foundation::Date date, const OptionalTimeZone& timeZone = std::nullopt);
// One hour, minute or day added, then rounded down: a date already on a whole hour moves to the next.
std::optional<Foundation::Date> roundingUpToNextWholeHour(
    Foundation::Date date, const OptionalTimeZone& timeZone = std::nullopt);
std::optional<Foundation::Date> roundingUpToNextWholeMinute(
    Foundation::Date date, const OptionalTimeZone& timeZone = std::nullopt);
std::optional<Foundation::Date> roundingUpToNextMidnight(
    Foundation::Date date, const OptionalTimeZone& timeZone = std::nullopt);
// The same six in place.
void roundDownToWholeHour(Foundation::Date& date, const OptionalTimeZone& timeZone = std::nullopt);
void roundDownToWholeMinute(Foundation::Date& date, const OptionalTimeZone& timeZone = std::nullopt);
void roundDownToMidnight(Foundation::Date& date, const OptionalTimeZone& timeZone = std::nullopt);
void roundUpToNextWholeHour(Foundation::Date& date, const OptionalTimeZone& timeZone = std::nullopt);
void roundUpToNextWholeMinute(Foundation::Date& date, const OptionalTimeZone& timeZone = std::nullopt);
void roundUpToNextMidnight(Foundation::Date& date, const OptionalTimeZone& timeZone = std::nullopt);

} // namespace QVFrameworkCoreLogic
