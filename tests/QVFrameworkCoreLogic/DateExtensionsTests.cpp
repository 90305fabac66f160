/*
 * Pins down calendar arithmetic, component reading, comparison, rounding and HTTP date reading,
 * mostly on wall-clock times in Berlin while the default zone is New York. Using two zones tells a
 * function that honours its zone argument from one that falls back to the default. Many expected
 * dates come from dateWithYear, which is itself under test, so second counts and Unix times serve
 * as independent anchors. On failure the adding and rounding forms return an empty optional, and
 * their mutating twins leave the argument as it was. The last test runs some of the functions on
 * several threads at once.
 */
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"
#include "QVFrameworkCoreLogic/Dates/DateClassExtensions.h"
#include "QVFrameworkCoreLogic/Dates/DateExtensions.h"
#include "QVFrameworkCoreLogic/Dates/DefaultDateService.h"
#include "QVFrameworkCoreLogic/Dates/LegacyTimeInterval.h"

#include <cmath>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace QVFrameworkCoreLogic;
using Foundation::Date;
using Foundation::TimeZone;

namespace {

class DateExtensionsTest : public testing::Test {
protected:
    // New York and en_US while the test runs (tests change them), the ones it found after.
    Testing::ScopedTimeZone m_zone { *TimeZone::named("America/New_York") };
    Testing::ScopedLocale m_locale { "en_US" };

    // A wall-clock time in Berlin, the zone the tests pass explicitly.
    static Date berlin(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        // The optional is dereferenced unchecked, so pass only values for which dateWithYear gives
        // a date.
        return *dateWithYear(year, month, day, hour, minute, second, s_berlin);
    }

    // Static, so one zone is built at program start and shared by the tests. The name must be
    // known to the time zone data, as this result is dereferenced unchecked too.
    static inline const TimeZone s_berlin = *TimeZone::named("Europe/Berlin");
};

} // namespace

TEST_F(DateExtensionsTest, AddsCalendarUnitsAcrossMonthEndsAndDaylightSavingChanges)
{
    const auto& zone = s_berlin;
    // A day the target month lacks is clamped to its last one: January 31 plus one month is
    // February 29, not March 2.
    EXPECT_EQ(addingMonths(berlin(2024, 1, 31, 9), 1, zone), berlin(2024, 2, 29, 9));
    EXPECT_EQ(addingMonths(berlin(2024, 3, 31), -1, zone), berlin(2024, 2, 29));
    EXPECT_EQ(addingYears(berlin(2024, 2, 29), 1, zone), berlin(2025, 2, 28));
    EXPECT_EQ(addingWeeks(berlin(2024, 12, 30), 1, zone), berlin(2025, 1, 6));
    // Day steps keep the wall-clock time and let the elapsed time vary. The hour step further down
    // does the opposite: 60 minutes after 01:30 the clock has jumped and reads 03:30.
    EXPECT_EQ(addingDays(berlin(2024, 3, 30, 12), 1, zone), berlin(2024, 3, 31, 12)); // 23 hours later
    EXPECT_EQ(addingDays(berlin(2024, 10, 26, 12), 1, zone), berlin(2024, 10, 27, 12)); // 25 hours later
    EXPECT_EQ(
        addingHours(berlin(2024, 3, 31, 1, 30), 1, zone), berlin(2024, 3, 31, 3, 30)); // 02:30 does not exist
    EXPECT_EQ(addingMinutes(berlin(2024, 12, 31, 23, 59), 2, zone), berlin(2025, 1, 1, 0, 1));
    EXPECT_EQ(addingSeconds(berlin(2024, 1, 1), -1, zone), berlin(2023, 12, 31, 23, 59, 59));
    EXPECT_EQ(addingDays(Date(NAN), 1, zone), std::nullopt);
    // A year far out of range gives nothing, not a wrapped or clamped date.
    EXPECT_EQ(addingYears(berlin(2024, 1, 1), 1'000'000'000'000, zone), std::nullopt);
}

TEST_F(DateExtensionsTest, FormsWithoutAZoneUseTheCurrentDefaultOne)
{
    Date newYorkMidnight = *dateWithYear(2024, 3, 9, 0, 0, 0);
    EXPECT_EQ(hour(newYorkMidnight), 0);
    // Midnight in New York is 05:00 UTC in winter, which is 06:00 in Berlin.
    EXPECT_EQ(hour(newYorkMidnight, s_berlin), 6);
    // New York moves its clocks on March 10: a day later is 23 hours later.
    EXPECT_EQ(addingDays(newYorkMidnight, 1)->timeIntervalSince(newYorkMidnight), 86400);
    // The clocks change at 02:00 on March 10, after that day's midnight. March 9 therefore has its
    // full 24 hours and the lost hour shows only in the second step: 172800 - 3600 = 169200
    // seconds.
    EXPECT_EQ(addingDays(newYorkMidnight, 2)->timeIntervalSince(newYorkMidnight), 2 * 86400 - 3600);
    Testing::ScopedTimeZone::set(TimeZone::utc()); // read at each call
    EXPECT_EQ(hour(newYorkMidnight), 5);
}

TEST_F(DateExtensionsTest, MutatingFormsReplaceTheDateOnlyWithAResult)
{
    Date date = berlin(2024, 1, 31, 9);
    addMonths(date, 1, s_berlin);
    EXPECT_EQ(date, berlin(2024, 2, 29, 9));
    // Starting from 2024-02-29 09:00, the year step clamps to 2025-02-28, the week leads to March
    // 7 and the day to March 8. The last three steps turn 09:00:00 into 10:01:01.
    addYears(date, 1, s_berlin);
    addWeeks(date, 1, s_berlin);
    addDays(date, 1, s_berlin);
    addHours(date, 1, s_berlin);
    addMinutes(date, 1, s_berlin);
    addSeconds(date, 1, s_berlin);
    EXPECT_EQ(date, berlin(2025, 3, 8, 10, 1, 1));
    // This sum has no result, so the date must keep its last good value.
    addYears(date, 1'000'000'000'000, s_berlin);
    EXPECT_EQ(date, berlin(2025, 3, 8, 10, 1, 1));
    Date notFinite(NAN);
    addDays(notFinite, 1);
    roundUpToNextMidnight(notFinite);
    // NaN never equals itself, so the unchanged date has to be recognised with isnan.
    EXPECT_TRUE(std::isnan(notFinite.timeIntervalSinceReferenceDate()));
}

TEST_F(DateExtensionsTest, ReadsComponents)
{
    Date date = berlin(2024, 2, 29, 13, 14, 15);
    // The fields are year, month, week of year, day of month, day of week, hour, minute and
    // second, as the single reads below confirm.
    EXPECT_EQ(components(date, s_berlin), (DateValueComponents { 2024, 2, 9, 29, 5, 13, 14, 15 }));
    EXPECT_EQ(year(date, s_berlin), 2024);
    EXPECT_EQ(month(date, s_berlin), 2);
    EXPECT_EQ(weekOfYear(date, s_berlin), 9);
    EXPECT_EQ(dayOfWeek(date, s_berlin), 5); // Thursday; Sunday is 1
    EXPECT_EQ(dayOfMonth(date, s_berlin), 29);
    EXPECT_EQ(minute(date, s_berlin), 14);
    EXPECT_EQ(second(date, s_berlin), 15);
    EXPECT_EQ(secondsSinceMidnight(date, s_berlin), 13 * 3600 + 14 * 60 + 15);
    EXPECT_EQ(components(date).hour, 7); // New York
    // A date that is not finite has no fields: it gives default components, and 0 when the year is
    // read alone.
    EXPECT_EQ(components(Date(NAN)), DateValueComponents {});
    EXPECT_EQ(year(Date(INFINITY)), 0);
    // An overlarge month is carried over, not refused: month 13 of 2023 is January 2024.
    EXPECT_EQ(dateWithYear(2023, 13, 1, 0, 0, 0, s_berlin), berlin(2024, 1, 1));
}

TEST_F(DateExtensionsTest, ComparesTimesOfDayOnly)
{
    // The 2024 date is the later instant but has the earlier clock time, so a comparison that let
    // the day in would fail.
    Date nineToday = berlin(2024, 6, 1, 9);
    Date tenAYearEarlier = berlin(2023, 6, 1, 10);
    EXPECT_TRUE(isTimeEarlier(nineToday, tenAYearEarlier, s_berlin));
    EXPECT_FALSE(isTimeLater(nineToday, tenAYearEarlier, s_berlin));
    // Berlin is at UTC+2 in June and UTC+1 in January. The instants read 07:30 and 08:30 in UTC,
    // so equality must come from the local clock.
    EXPECT_TRUE(isTimeEqual(berlin(2024, 6, 1, 9, 30), berlin(2020, 1, 5, 9, 30), s_berlin));
    EXPECT_FALSE(isTimeEqual(berlin(2024, 6, 1, 9, 30), berlin(2020, 1, 5, 9, 30, 1), s_berlin));
    EXPECT_TRUE(isTimeLater(tenAYearEarlier, nineToday, s_berlin));
}

TEST_F(DateExtensionsTest, ComparesCalendarFields)
{
    Date date = berlin(2024, 6, 1, 9, 30, 10);
    EXPECT_TRUE(atSameDateHourAndMinute(date, berlin(2024, 6, 1, 9, 30, 59), s_berlin));
    EXPECT_FALSE(atSameDateHourAndMinute(date, berlin(2024, 6, 1, 9, 31), s_berlin));
    EXPECT_TRUE(atSameDateAndHour(date, berlin(2024, 6, 1, 9, 59), s_berlin));
    // Coarser fields count too: the same day and hour in 2023 do not match.
    EXPECT_FALSE(atSameDateAndHour(date, berlin(2023, 6, 1, 9, 30), s_berlin));
    EXPECT_TRUE(onSameDay(date, berlin(2024, 6, 1, 23, 59), s_berlin));
    EXPECT_FALSE(onSameDay(date, berlin(2024, 6, 2), s_berlin));
    EXPECT_TRUE(inSameYearAndMonth(date, berlin(2024, 6, 30), s_berlin));
    EXPECT_FALSE(inSameYearAndMonth(date, berlin(2025, 6, 1), s_berlin));
    EXPECT_TRUE(inSameYear(date, berlin(2024, 12, 31), s_berlin));
    EXPECT_FALSE(inSameYear(date, berlin(2025, 1, 1), s_berlin));
    // Two days in Berlin are one day in UTC.
    Date lateEvening = berlin(2024, 6, 1, 23);
    // In UTC these two times are 21:00 and 23:00 on June 1.
    EXPECT_FALSE(onSameDay(lateEvening, berlin(2024, 6, 2, 1), s_berlin));
    EXPECT_TRUE(onSameDay(lateEvening, berlin(2024, 6, 2, 1), TimeZone::utc()));
    // Both dates read as the same default components, so comparing fields alone would wrongly call
    // them one day.
    EXPECT_FALSE(onSameDay(Date(NAN), Date(NAN)));
}

TEST_F(DateExtensionsTest, RoundsToWholeHoursMinutesAndDays)
{
    const auto& zone = s_berlin;
    // Rounding up means the next boundary, so a time already on the hour still moves: 10:00:00 and
    // 10:00:01 both give 11:00.
    EXPECT_EQ(roundingUpToNextWholeHour(berlin(2024, 6, 1, 10), zone), berlin(2024, 6, 1, 11));
    EXPECT_EQ(roundingUpToNextWholeHour(berlin(2024, 6, 1, 10, 0, 1), zone), berlin(2024, 6, 1, 11));
    EXPECT_EQ(roundingDownToWholeHour(berlin(2024, 6, 1, 10, 59, 59), zone), berlin(2024, 6, 1, 10));
    // The added half second must be dropped as well, or the result would not equal the whole
    // minute.
    EXPECT_EQ(roundingDownToWholeMinute(berlin(2024, 6, 1, 10, 59, 59).addingTimeInterval(0.5), zone),
        berlin(2024, 6, 1, 10, 59));
    EXPECT_EQ(roundingUpToNextWholeMinute(berlin(2024, 6, 1, 23, 59, 30), zone), berlin(2024, 6, 2));
    EXPECT_EQ(roundingUpToNextMidnight(berlin(2024, 6, 1), zone), berlin(2024, 6, 2));
    EXPECT_EQ(roundingUpToNextMidnight(berlin(2024, 12, 31, 18), zone), berlin(2025, 1, 1));
    EXPECT_EQ(roundingDownToMidnight(berlin(2024, 3, 31, 12), zone), berlin(2024, 3, 31)); // a 23-hour day
    // Noon is just 11 hours after midnight on this day, since 02:00 to 03:00 was skipped.
    EXPECT_EQ(
        roundingDownToMidnight(berlin(2024, 3, 31, 12), zone)->timeIntervalSince(berlin(2024, 3, 31, 12)),
        -11 * 3600);
    EXPECT_EQ(roundingDownToMidnight(Date(NAN)), std::nullopt);

    // The mutating forms run as a chain, each starting from the result before it. Rounding down a
    // time already on its boundary changes nothing, as the steps at 11:00 and at midnight show.
    Date date = berlin(2024, 6, 1, 10, 20, 30);
    roundDownToWholeMinute(date, zone);
    EXPECT_EQ(date, berlin(2024, 6, 1, 10, 20));
    roundUpToNextWholeMinute(date, zone);
    EXPECT_EQ(date, berlin(2024, 6, 1, 10, 21));
    roundUpToNextWholeHour(date, zone);
    EXPECT_EQ(date, berlin(2024, 6, 1, 11));
    roundDownToWholeHour(date, zone);
    EXPECT_EQ(date, berlin(2024, 6, 1, 11));
    roundUpToNextMidnight(date, zone);
    EXPECT_EQ(date, berlin(2024, 6, 2));
    roundDownToMidnight(date, zone);
    EXPECT_EQ(date, berlin(2024, 6, 2));
}

TEST_F(DateExtensionsTest, ReadsHttpDatesWhateverTheLocaleAndZone)
{
    // Some of these locales bring another default calendar or other digits, such as the Buddhist
    // calendar for th_TH. Neither they nor the Tokyo zone may affect a text that names GMT itself.
    for (const char* locale : { "en_US", "de_DE", "th_TH", "ar_EG" }) {
        SCOPED_TRACE(locale);
        Testing::ScopedLocale::set(locale);
        Testing::ScopedTimeZone::set(*TimeZone::named("Asia/Tokyo"));
        EXPECT_EQ(dateWithHttpDateString("Sun, 06 Nov 1994 08:49:37 GMT"),
            Date::fromTimeIntervalSince1970(784111777));
    }
    // The first two texts are the older HTTP date layouts and the third is ISO 8601; none of them
    // is accepted.
    for (const char* text :
        { "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994", "1994-11-06T08:49:37Z", "" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(dateWithHttpDateString(text), std::nullopt);
    }
}

TEST_F(DateExtensionsTest, DateClassExtensions)
{
    Date date = berlin(2024, 2, 29, 13, 14, 15);
    EXPECT_FALSE(isEarlierThan(date, date));
    EXPECT_FALSE(isLaterThan(date, date));
    EXPECT_TRUE(isEarlierThan(date, date.addingTimeInterval(0.001)));
    EXPECT_TRUE(isLaterThan(date, date.addingTimeInterval(-0.001)));

    using Unit = Foundation::Calendar::Unit;
    // The flags are raw bits of Calendar::Unit. A combination such as 4 | 8, or no bit at all,
    // does not fail but falls back to the day of the month, here 29.
    struct Case {
        std::uint64_t flag;
        int value;
    } cases[] = {
        { 2, 1 },
        { 4, 2024 },
        { 8, 2 },
        { 16, 29 },
        { 32, 13 },
        { 64, 14 },
        { 128, 15 },
        { 512, 5 },
        { 1024, 5 },
        { 8192, 29 }, // week of year reads the day of the month
        { 4 | 8, 29 },
        { 0, 29 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        EXPECT_EQ(getCalendarTimeUnit(date, s_berlin, static_cast<Unit>(c.flag)), c.value);
    }
    EXPECT_EQ(getCalendarTimeUnitWith(date, Unit::hour), 7); // the default zone, New York
    EXPECT_EQ(qvGetHour(date), 7);
    EXPECT_EQ(qvGetHour(date, s_berlin), 13);
    EXPECT_EQ(qvGetMinute(date, s_berlin), 14);
    EXPECT_EQ(qvGetSecond(date, s_berlin), 15);
    EXPECT_EQ(qvGetDayOfMonth(date, s_berlin), 29);
    EXPECT_EQ(qvGetDayOfWeek(date), 5);
    EXPECT_EQ(getCalendarTimeUnitWith(Date(NAN), Unit::year), 0);

    EXPECT_EQ(datebyAddingDays(date, 1, s_berlin), berlin(2024, 3, 1, 13, 14, 15));
    // No clock change lies between January 31 and February 29 in New York, so 29 calendar days
    // equal 29 times 86400 seconds here.
    EXPECT_EQ(qvDateByAddingDays(date, -29), date.addingTimeInterval(-29 * 86400.0));
    EXPECT_TRUE(qvDateOnSameDay(date, berlin(2024, 2, 29, 23, 59), s_berlin));
    EXPECT_FALSE(qvDateOnSameDay(date, berlin(2024, 3, 1, 0, 30), s_berlin));
    // In UTC the times are 12:14 and 23:30 on February 29, although Berlin already has March 1 for
    // the second.
    EXPECT_TRUE(qvDateOnSameDay(date, berlin(2024, 3, 1, 0, 30), TimeZone::utc()));
    EXPECT_TRUE(qvDateOnSameDay(date, berlin(2024, 2, 29, 23), std::nullopt)); // New York
}

TEST(LegacyTimeInterval, HasTheFixedLengths)
{
    EXPECT_EQ(LegacyTimeInterval::minute, 60);
    EXPECT_EQ(LegacyTimeInterval::hour, 3600);
    EXPECT_EQ(LegacyTimeInterval::day, 86400);
    EXPECT_EQ(LegacyTimeInterval::week, 604800);
    EXPECT_EQ(LegacyTimeInterval::month, 2678400); // 31 days
    // This is 365 days, so twelve of the 31-day months (372 days) are longer than one year.
    // Calendar steps need the adding functions instead.
    EXPECT_EQ(LegacyTimeInterval::year, 31536000);
}

TEST(DefaultDateService, GivesTheSystemsDate)
{
    std::shared_ptr<DateService> service = DefaultDateService::create();
    Date before = Date::now();
    // Two direct readings bracket the service's own, so the test needs no fixed time.
    Date now = service->now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, Date::now());
}

TEST(DateExtensionsThreads, EachThreadHasItsOwnCalendar)
{
    // Every thread works in its own zone at the same time; no answer may leak from one into another.
    const std::vector<std::pair<const char*, int>> zones { { "UTC", 12 }, { "Europe/Berlin", 14 },
        { "Asia/Tokyo", 21 }, { "America/New_York", 8 } };
    Date noonUTC = Date::fromTimeIntervalSince1970(1719835200); // 2024-07-01 12:00 UTC
    std::vector<std::thread> threads;
    // Each thread writes just its own element, so the counters need no lock.
    std::vector<int> wrong(zones.size(), 0);
    for (std::size_t i = 0; i < zones.size(); ++i) {
        // The index is captured by value because the loop goes on changing it. The rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            TimeZone zone = *TimeZone::named(zones[i].first);
            for (int round = 0; round < 300; ++round) {
                if (hour(noonUTC, zone) != zones[i].second || qvGetHour(noonUTC, zone) != zones[i].second)
                    ++wrong[i];
                // None of the four zones changes its clocks on the next day, so the same hour is
                // expected again.
                auto later = addingDays(noonUTC, 1, zone);
                if (!later || hour(*later, zone) != zones[i].second)
                    ++wrong[i];
            }
        });
    }
    // Joining first makes the counters complete and free to read.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(zones.size(), 0));
}
