#include "Platform/Foundation/Dates/Calendar.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"
#include "QVFrameworkCoreLogic/Dates/DateParser.h"

#include <gtest/gtest.h>

using namespace QVFrameworkCoreLogic;
using Foundation::Date;

namespace {

class DateParserTest : public testing::Test {
protected:
    // Berlin and en_US while the test runs (tests change them), the ones it found after.
    Testing::ScopedTimeZone m_zone { *Foundation::TimeZone::named("Europe/Berlin") };
    Testing::ScopedLocale m_locale { "en_US" };

    static Date utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        Foundation::Calendar calendar;
        calendar.setTimeZone(Foundation::TimeZone::utc());
        return *calendar.date(
            { .year = year, .month = month, .day = day, .hour = hour, .minute = minute, .second = second });
    }
};

} // namespace

TEST_F(DateParserTest, ReadsADateAtMidnightInTheParsersTimeZone)
{
    auto parser = DateParser::create();
    EXPECT_EQ(parser->dateFromString("2024-02-29", DateParserFormat::dateOnly), utc(2024, 2, 28, 23));
    EXPECT_EQ(parser->dateFormatter().dateFormat(), "yyyy-MM-dd");
}

TEST_F(DateParserTest, ReadsEveryLayout)
{
    DateParser parser;
    EXPECT_EQ(parser.dateFromString("2024-02-29T10:11:12GMT+01:00", DateParserFormat::dateTimeZone),
        utc(2024, 2, 29, 9, 11, 12));
    EXPECT_EQ(parser.dateFromString("2024-02-29T10:11:12.250", DateParserFormat::dateTimeMilliseconds),
        utc(2024, 2, 29, 9, 11, 12).addingTimeInterval(0.25));
    EXPECT_EQ(
        parser.dateFromString("2024-07-01T10:11:12.500GMT-05:00", DateParserFormat::dateTimeMillisecondsZone),
        utc(2024, 7, 1, 15, 11, 12).addingTimeInterval(0.5));
    // Each call uses its own layout, however the calls alternate.
    EXPECT_EQ(parser.dateFromString("2024-02-29", DateParserFormat::dateOnly), utc(2024, 2, 28, 23));
    EXPECT_EQ(parser.dateFromString("2024-02-29", DateParserFormat::dateTimeMilliseconds), std::nullopt);
    EXPECT_EQ(parser.dateFromString("2024-02-29", DateParserFormat::dateOnly), utc(2024, 2, 28, 23));
}

TEST_F(DateParserTest, RawFormatsOutsideTheCasesGiveNothing)
{
    DateParser parser;
    EXPECT_EQ(parser.dateFromString("2024-02-29", 0), utc(2024, 2, 28, 23));
    EXPECT_EQ(parser.dateFromString("2024-02-29", 1), std::nullopt);
    EXPECT_EQ(parser.dateFromString("2024-02-29", 4), std::nullopt);
    EXPECT_EQ(parser.dateFromString("2024-02-29", -1), std::nullopt);
    EXPECT_EQ(dateParserFormatFromRaw(3), DateParserFormat::dateTimeMillisecondsZone);
    EXPECT_EQ(rawValue(DateParserFormat::dateTimeZone), 1);
    EXPECT_EQ(parseFormat(DateParserFormat::dateTimeMillisecondsZone), "yyyy-MM-dd'T'HH:mm:ss.SSSZZZZ");
}

TEST_F(DateParserTest, ReadsGregorianDatesWhateverTheLocale)
{
    for (const char* locale : { "th_TH", "ja_JP@calendar=japanese", "ar_SA", "de_DE" }) {
        SCOPED_TRACE(locale);
        Testing::ScopedLocale::set(locale);
        DateParser parser;
        EXPECT_EQ(parser.dateFromString("2024-02-29", DateParserFormat::dateOnly), utc(2024, 2, 28, 23));
    }
}

TEST_F(DateParserTest, RefusesTextThatIsNotExactlyTheLayout)
{
    DateParser parser;
    for (const char* text :
        { "2024-02-30", "2024-2-9", "2024-02-29x", "2024-02-29 ", "", "2023-02-29", "2024/02/29" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parser.dateFromString(text, DateParserFormat::dateOnly), std::nullopt);
    }
    EXPECT_EQ(parser.dateFromString("2024-02-29T25:00:00.000", DateParserFormat::dateTimeMilliseconds),
        std::nullopt);
}
