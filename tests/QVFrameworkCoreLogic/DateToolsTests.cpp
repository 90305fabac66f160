/*
 * Checks helpers that decide between 12-hour and 24-hour display, shift a date by a zone's offset
 * and tell morning from afternoon. The display check is tested on raw patterns first, then through
 * the locale and through a formatter passed in. The zone helpers use fixed dates, so their results
 * do not depend on the current time.
 */
#include "Platform/Foundation/Dates/Calendar.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"
#include "QVFrameworkCoreLogic/Dates/DateTools.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace QVFrameworkCoreLogic;
using Foundation::Date;
using Foundation::TimeZone;

TEST(DateTools, TwentyFourHourPatternsIgnoreQuotedLetters)
{
    // An unquoted day-period letter (a, b or B) decides, not the hour letter: H followed by a is
    // still 12-hour. A pattern with no such letter, even an empty one, counts as 24-hour. A
    // doubled quote outside a literal opens none, so the H after it is read normally.
    struct Case {
        const char* pattern;
        bool twentyFourHour;
    } cases[] = {
        { "h:mm:ss a zzzz", false },
        { "HH:mm:ss zzzz", true },
        { "H-'a' 'horo' 'kaj' m:ss zzzz", true }, // Esperanto: a quoted word, not a day period
        { "Bh:mm:ss [zzzz]", false }, // Traditional Chinese: a flexible day period
        { "K:mm b", false },
        { "H 'o''clock' a", false }, // an escaped quote inside a literal keeps the literal open
        { "H 'o''clock'", true },
        { "''H", true },
        { "", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(DateTools::isTwentyFourHourPattern(c.pattern), c.twentyFourHour);
    }
}

TEST(DateTools, TwentyFourHourDisplayFollowsTheLocale)
{
    struct Case {
        const char* locale;
        bool twentyFourHour;
    } cases[] = {
        { "en_US", false },
        { "de_DE", true },
        { "eo", true },
        { "zh_Hant", false },
        { "ja_JP", true },
        { "ko_KR", false },
        { "en_GB", true },
    };
    // Restores the previous locale at the end of the test; the loop only changes the current one.
    Testing::ScopedLocale locale("en_US");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        Testing::ScopedLocale::set(c.locale);
        EXPECT_EQ(DateTools::getTimeIsBeingDisplayedIn24HourFormat(), c.twentyFourHour);
    }
    Foundation::DateFormatter formatter;
    formatter.setLocale(Foundation::Locale("de_DE"));
    formatter.setDateStyle(Foundation::DateFormatter::Style::short_);
    EXPECT_TRUE(DateTools::getTimeIsBeingDisplayedIn24HourFormat(formatter));
    // The call alters the formatter it is given: the short date style is gone and the time style
    // is full. Pass one whose styles are no longer needed.
    EXPECT_EQ(formatter.dateStyle(), Foundation::DateFormatter::Style::none);
    EXPECT_EQ(formatter.timeStyle(), Foundation::DateFormatter::Style::full);
}

TEST(DateTools, DateForAbsoluteGMTDateAddsTheZonesOffset)
{
    Date date = Date::fromTimeIntervalSince1970(1720000000); // July 2024
    // The result is a shifted instant, not the same moment relabelled. A named zone uses its
    // offset at that date, so in July Berlin adds two hours and New York takes off four.
    EXPECT_EQ(DateTools::getDateForAbsoluteGMTDate(date, TimeZone::gmt()), date);
    EXPECT_EQ(DateTools::getDateForAbsoluteGMTDate(date, *TimeZone::withSecondsFromGMT(7200)),
        date.addingTimeInterval(7200));
    EXPECT_EQ(DateTools::getDateForAbsoluteGMTDate(date, *TimeZone::named("Europe/Berlin")),
        date.addingTimeInterval(7200));
    EXPECT_EQ(DateTools::getDateForAbsoluteGMTDate(date, *TimeZone::named("America/New_York")),
        date.addingTimeInterval(-4 * 3600));
}

TEST(DateTools, AfternoonStartsAtNoonInTheZone)
{
    Foundation::Calendar calendar;
    TimeZone berlin = *TimeZone::named("Europe/Berlin");
    calendar.setTimeZone(berlin);
    // One second before noon, so adding a single second crosses the boundary exactly.
    Date beforeNoon
        = *calendar.date({ .year = 2024, .month = 3, .day = 1, .hour = 11, .minute = 59, .second = 59 });
    EXPECT_FALSE(DateTools::getCurrentTimeIsPMForTimeZone(berlin, beforeNoon));
    EXPECT_TRUE(DateTools::getCurrentTimeIsPMForTimeZone(berlin, beforeNoon.addingTimeInterval(1)));
    EXPECT_FALSE(DateTools::getCurrentTimeIsPMForTimeZone(
        TimeZone::utc(), beforeNoon.addingTimeInterval(1))); // 11:00 UTC
    // A date without a readable hour counts as not afternoon.
    EXPECT_FALSE(DateTools::getCurrentTimeIsPMForTimeZone(berlin, Date(NAN)));
}
