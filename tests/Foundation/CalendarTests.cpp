/*
 * Checks how a calendar turns moments into fields and fields back into moments, and what a time
 * zone reports as its offset. Small helpers build the inputs: one makes a calendar in a given
 * zone, one turns plain numbers into a date through that calendar, and one makes an amount with a
 * single field set. Expected dates mostly come from the same calendar that is being checked, so a
 * few fixed Unix times anchor the results independently. Results that cannot be represented are
 * expected as empty optionals.
 */
#include "Platform/Foundation/Dates/Calendar.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Foundation;
using Unit = Calendar::Unit;

namespace {

TimeZone berlin()
{
    // The lookup result is dereferenced at once, so the tests using this helper depend on the
    // platform knowing the zone by this name.
    return *TimeZone::named("Europe/Berlin");
}

Calendar calendarIn(const TimeZone& zone)
{
    Calendar calendar;
    calendar.setTimeZone(zone);
    return calendar;
}

// Fields are read in the calendar's own zone, so the same numbers give different moments for UTC
// and Berlin. The result is dereferenced, so pass only fields the calendar can turn into a date.
Date at(const Calendar& calendar, int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    DateComponents components;
    components.year = year;
    components.month = month;
    components.day = day;
    components.hour = hour;
    components.minute = minute;
    components.second = second;
    return *calendar.date(components);
}

// The pointer to member lets one helper fill whichever field a case needs. The other fields stay
// unset, so adding the result changes the date by that unit alone.
DateComponents amount(std::optional<std::int64_t> DateComponents::*field, std::int64_t value)
{
    DateComponents components;
    components.*field = value;
    return components;
}

} // namespace

TEST(Calendar, ReadsFieldsInItsTimeZone)
{
    // One second before midnight in UTC is already 00:59:59 on March 1 in Berlin, which is an hour
    // ahead in winter. Day, month and hour therefore all differ between the two calendars.
    Date date = Date::fromTimeIntervalSince1970(1709251199); // 2024-02-29 23:59:59 UTC
    Calendar utc = calendarIn(TimeZone::utc());
    Calendar local = calendarIn(berlin());
    EXPECT_EQ(utc.component(Unit::day, date), 29);
    EXPECT_EQ(local.component(Unit::day, date), 1);
    EXPECT_EQ(local.component(Unit::month, date), 3);
    EXPECT_EQ(local.component(Unit::hour, date), 0);
    EXPECT_EQ(utc.component(Unit::weekday, date), 5); // a Thursday; Sunday is 1
    EXPECT_EQ(utc.component(Unit::era, date), 1);
    auto fields = utc.dateComponents(Unit::year | Unit::month | Unit::second, date);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->year, 2024);
    EXPECT_EQ(fields->month, 2);
    EXPECT_EQ(fields->second, 59);
    // A field that was not asked for stays empty rather than zero.
    EXPECT_EQ(fields->day, std::nullopt);
}

TEST(Calendar, CountsWeeksFromSunday)
{
    Calendar utc = calendarIn(TimeZone::utc());
    // January 1, 2024 is a Monday, so the week from Sunday, December 31 to Saturday, January 6 is
    // week 1 and the next Sunday opens week 2.
    EXPECT_EQ(utc.component(Unit::weekOfYear, at(utc, 2024, 1, 6)), 1); // Saturday
    EXPECT_EQ(utc.component(Unit::weekOfYear, at(utc, 2024, 1, 7)), 2); // Sunday
}

TEST(Calendar, MakesDatesFromFieldsAndCarriesOverflow)
{
    Calendar utc = calendarIn(TimeZone::utc());
    EXPECT_EQ(at(utc, 2024, 2, 29, 12).timeIntervalSince1970(), 1709208000);
    // Month 13 of 2023 carries into January 2024, and day 0 of March steps back to the last day of
    // February.
    EXPECT_EQ(at(utc, 2023, 13, 1), at(utc, 2024, 1, 1));
    EXPECT_EQ(at(utc, 2024, 3, 0), at(utc, 2024, 2, 29));
    DateComponents huge;
    // 2^40 does not fit in 32 bits and would become 0 if cut down to them, so an empty result
    // shows that the year is not silently truncated.
    huge.year = std::int64_t(1) << 40;
    EXPECT_EQ(utc.date(huge), std::nullopt);
}

TEST(Calendar, AddsAcrossMonthEndsAndDaylightSavingChanges)
{
    Calendar local = calendarIn(berlin());
    // The checks after the loop pick the two daylight saving cases by index 3 and 4, so new cases
    // belong after those. Month and year steps land on the last valid day when the target month is
    // shorter: January 31 plus a month is February 29, not March 2. Days keep the wall clock time,
    // while hours count elapsed time, so 1:30 plus an hour is 3:30 when 2:30 is skipped.
    struct Case {
        const char* name;
        Date from;
        DateComponents amount;
        Date expected;
    } cases[] = {
        { "January 31 + 1 month", at(local, 2024, 1, 31, 10), amount(&DateComponents::month, 1),
            at(local, 2024, 2, 29, 10) },
        { "March 31 - 1 month", at(local, 2023, 3, 31), amount(&DateComponents::month, -1),
            at(local, 2023, 2, 28) },
        { "February 29 + 1 year", at(local, 2024, 2, 29), amount(&DateComponents::year, 1),
            at(local, 2025, 2, 28) },
        { "day over spring forward", at(local, 2024, 3, 30, 12), amount(&DateComponents::day, 1),
            at(local, 2024, 3, 31, 12) },
        { "day over fall back", at(local, 2024, 10, 26, 12), amount(&DateComponents::day, 1),
            at(local, 2024, 10, 27, 12) },
        { "hour over spring forward", at(local, 2024, 3, 31, 1, 30), amount(&DateComponents::hour, 1),
            at(local, 2024, 3, 31, 3, 30) },
        { "week", at(local, 2024, 12, 28), amount(&DateComponents::weekOfYear, 1), at(local, 2025, 1, 4) },
        { "seconds beyond 32 bits", at(local, 2000, 1, 1), amount(&DateComponents::second, 5'000'000'000),
            at(local, 2000, 1, 1).addingTimeInterval(5'000'000'000) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(local.dateByAdding(c.amount, c.from), c.expected);
    }
    // A day over the spring change is 23 hours long, one over the autumn change 25.
    EXPECT_EQ(cases[3].expected.timeIntervalSince(cases[3].from), 23 * 3600);
    EXPECT_EQ(cases[4].expected.timeIntervalSince(cases[4].from), 25 * 3600);
}

TEST(Calendar, WrapsWithinAFieldWhenAsked)
{
    Calendar utc = calendarIn(TimeZone::utc());
    // With the last argument true, 59 + 2 minutes wraps to 1 and the hour stays 10. Without it the
    // minute carries and the hour becomes 11.
    EXPECT_EQ(utc.dateByAdding(amount(&DateComponents::minute, 2), at(utc, 2024, 1, 1, 10, 59), true),
        at(utc, 2024, 1, 1, 10, 1));
    EXPECT_EQ(utc.dateByAdding(amount(&DateComponents::minute, 2), at(utc, 2024, 1, 1, 10, 59)),
        at(utc, 2024, 1, 1, 11, 1));
}

TEST(Calendar, GivesNothingForDatesItCannotHold)
{
    Calendar utc = calendarIn(TimeZone::utc());
    // The last value is finite but far beyond any calendar year, so a check for NaN and infinity
    // alone would not be enough.
    for (double seconds : { double(NAN), double(INFINITY), -double(INFINITY), 1e300 }) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(utc.component(Unit::year, Date(seconds)), std::nullopt);
        EXPECT_EQ(utc.dateByAdding(amount(&DateComponents::day, 1), Date(seconds)), std::nullopt);
    }
    // Here the starting date is fine and the amount is what cannot be held.
    EXPECT_EQ(utc.dateByAdding(amount(&DateComponents::year, 1'000'000'000'000), Date(0)), std::nullopt);
    EXPECT_EQ(utc.dateByAdding(amount(&DateComponents::second, INT64_MAX), Date(0)), std::nullopt);
}

TEST(Calendar, CopiesAreIndependent)
{
    Calendar first = calendarIn(TimeZone::utc());
    Calendar second = first;
    // Changing the copy's zone must not reach the original: the same moment is hour 0 in one and
    // hour 1 in the other.
    second.setTimeZone(berlin());
    Date midnight = at(first, 2024, 1, 1);
    EXPECT_EQ(first.component(Unit::hour, midnight), 0);
    EXPECT_EQ(second.component(Unit::hour, midnight), 1);
    EXPECT_EQ(first.timeZone(), TimeZone::utc());
}

TEST(TimeZone, OffsetsFromGMT)
{
    Calendar utc = calendarIn(TimeZone::utc());
    // Berlin is one hour ahead in January and two in July, so the offset depends on the date
    // passed in.
    EXPECT_EQ(berlin().secondsFromGMT(at(utc, 2024, 1, 15)), 3600);
    EXPECT_EQ(berlin().secondsFromGMT(at(utc, 2024, 7, 15)), 7200);
    EXPECT_EQ(TimeZone::gmt().secondsFromGMT(at(utc, 2024, 7, 15)), 0);
    EXPECT_EQ(TimeZone::withSecondsFromGMT(7200)->secondsFromGMT(Date(0)), 7200);
    EXPECT_EQ(
        TimeZone::withSecondsFromGMT(-(5 * 3600 + 30 * 60))->secondsFromGMT(Date(0)), -(5 * 3600 + 30 * 60));
    // An offset of 19 hours is refused with an empty result, not clamped.
    EXPECT_EQ(TimeZone::withSecondsFromGMT(19 * 3600), std::nullopt);
    EXPECT_EQ(berlin().secondsFromGMT(Date(NAN)), 0);
}
