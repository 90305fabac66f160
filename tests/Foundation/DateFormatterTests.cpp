/*
 * Checks how a date formatter picks its pattern and its calendar. Styles combine with the locale
 * to give a pattern, while an explicit format replaces it. Parsing follows the locale's calendar
 * until one is set, and copies must carry that choice along.
 */
#include "Platform/Foundation/Dates/DateFormatter.h"

#include <gtest/gtest.h>

using namespace Foundation;

TEST(DateFormatter, StylesSetTheLocalesPattern)
{
    DateFormatter formatter;
    formatter.setLocale(Locale("en_US"));
    formatter.setDateStyle(DateFormatter::Style::none);
    formatter.setTimeStyle(DateFormatter::Style::full);
    EXPECT_EQ(formatter.dateFormat(), "h:mm:ss\u202Fa zzzz"); // a narrow no-break space before the day period
    // The styles are not set again here: changing the locale alone must rebuild the pattern from
    // those already chosen.
    formatter.setLocale(Locale("de_DE"));
    EXPECT_EQ(formatter.dateFormat(), "HH:mm:ss zzzz");
    formatter.setTimeStyle(DateFormatter::Style::none);
    EXPECT_EQ(formatter.dateFormat(), "");
    formatter.setDateStyle(DateFormatter::Style::short_);
    EXPECT_EQ(formatter.dateFormat(), "dd.MM.yy");
}

TEST(DateFormatter, ReadsTheLocalesCalendarUnlessOneIsSet)
{
    DateFormatter formatter;
    formatter.setLocale(Locale("th_TH"));
    formatter.setTimeZone(TimeZone::utc());
    formatter.setDateFormat("yyyy-MM-dd");
    // The Buddhist calendar counts 543 years more: its 2024 is 1481 of the common era (which had no
    // February 29).
    auto buddhist = formatter.date("2024-02-28");
    ASSERT_TRUE(buddhist);
    // 1481 is not a leap year, so the same text that parses in the Gregorian calendar below has no
    // date here.
    EXPECT_EQ(formatter.date("2024-02-29"), std::nullopt);
    formatter.setCalendar(Calendar(Calendar::Identifier::gregorian));
    auto gregorian = formatter.date("2024-02-29");
    ASSERT_TRUE(gregorian);
    EXPECT_EQ(gregorian->timeIntervalSince1970(), 1709164800);
    // The bound lies about 475 years before 1970, near 1495, so a date in 1481 falls below it.
    EXPECT_LT(buddhist->timeIntervalSince1970(), -15'000'000'000.0);
}

TEST(DateFormatter, CopiesKeepStylesAndCalendar)
{
    DateFormatter formatter;
    formatter.setLocale(Locale("th_TH"));
    formatter.setTimeZone(TimeZone::utc());
    formatter.setCalendar(Calendar());
    formatter.setDateFormat("yyyy-MM-dd");
    // If the copy lost the calendar, the Thai locale would bring back the Buddhist one, where this
    // day does not exist.
    DateFormatter copy = formatter;
    EXPECT_EQ(copy.date("2024-02-29")->timeIntervalSince1970(), 1709164800);
}
