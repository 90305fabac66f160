/*
 * Checks that the date parser accepts its four layouts strictly and reads them as Gregorian dates,
 * whatever the current locale. Text without an offset is taken in the current default zone, while
 * an offset in the text takes precedence. The fixture sets that zone to Berlin, and the expected
 * instants are built in UTC by a separate calendar, so a mistake in zone handling shows up as a
 * shifted time. Text that does not fit, or a day that does not exist, gives an empty optional.
 */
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
        // The calendar gets its own zone, so the result does not move when a test changes the
        // default one. The optional is dereferenced unchecked, so the fields must form a real
        // date.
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
    // Berlin is one hour ahead of UTC in February, so its midnight on the 29th is 23:00 UTC on the
    // 28th.
    EXPECT_EQ(parser->dateFromString("2024-02-29", DateParserFormat::dateOnly), utc(2024, 2, 28, 23));
    EXPECT_EQ(parser->dateFormatter().dateFormat(), "yyyy-MM-dd");
}

TEST_F(DateParserTest, ReadsEveryLayout)
{
    DateParser parser;
    // The offset in the text is subtracted: 10:11:12 at GMT+01:00 is 09:11:12 UTC.
    EXPECT_EQ(parser.dateFromString("2024-02-29T10:11:12GMT+01:00", DateParserFormat::dateTimeZone),
        utc(2024, 2, 29, 9, 11, 12));
    // Without an offset in the text, Berlin's winter time applies and again takes off one hour.
    EXPECT_EQ(parser.dateFromString("2024-02-29T10:11:12.250", DateParserFormat::dateTimeMilliseconds),
        utc(2024, 2, 29, 9, 11, 12).addingTimeInterval(0.25));
    EXPECT_EQ(
        parser.dateFromString("2024-07-01T10:11:12.500GMT-05:00", DateParserFormat::dateTimeMillisecondsZone),
        utc(2024, 7, 1, 15, 11, 12).addingTimeInterval(0.5));
    // Each call uses its own layout, however the calls alternate.
    EXPECT_EQ(parser.dateFromString("2024-02-29", DateParserFormat::dateOnly), utc(2024, 2, 28, 23));
    // The refused call sits between two identical good ones, so a layout left over from an earlier
    // call would be noticed.
    EXPECT_EQ(parser.dateFromString("2024-02-29", DateParserFormat::dateTimeMilliseconds), std::nullopt);
    EXPECT_EQ(parser.dateFromString("2024-02-29", DateParserFormat::dateOnly), utc(2024, 2, 28, 23));
}

TEST_F(DateParserTest, RawFormatsOutsideTheCasesGiveNothing)
{
    DateParser parser;
    EXPECT_EQ(parser.dateFromString("2024-02-29", 0), utc(2024, 2, 28, 23));
    // Raw value 1 is a real layout, refused here because the text has no time or zone. The values
    // 4 and -1 name no layout and give the same empty result.
    EXPECT_EQ(parser.dateFromString("2024-02-29", 1), std::nullopt);
    EXPECT_EQ(parser.dateFromString("2024-02-29", 4), std::nullopt);
    EXPECT_EQ(parser.dateFromString("2024-02-29", -1), std::nullopt);
    EXPECT_EQ(dateParserFormatFromRaw(3), DateParserFormat::dateTimeMillisecondsZone);
    EXPECT_EQ(rawValue(DateParserFormat::dateTimeZone), 1);
    // The quotes make T a literal letter; the fraction has three digits and the zone comes last.
    EXPECT_EQ(parseFormat(DateParserFormat::dateTimeMillisecondsZone), "yyyy-MM-dd'T'HH:mm:ss.SSSZZZZ");
}

TEST_F(DateParserTest, ReadsGregorianDatesWhateverTheLocale)
{
    // These locales can bring calendars with other year counts. Read as a Buddhist year, 2024
    // would be 1481 in the Gregorian calendar.
    for (const char* locale : { "th_TH", "ja_JP@calendar=japanese", "ar_SA", "de_DE" }) {
        SCOPED_TRACE(locale);
        Testing::ScopedLocale::set(locale);
        // The parser is created after the locale is set, so the test also covers a locale picked
        // up at construction.
        DateParser parser;
        EXPECT_EQ(parser.dateFromString("2024-02-29", DateParserFormat::dateOnly), utc(2024, 2, 28, 23));
    }
}

TEST_F(DateParserTest, RefusesTextThatIsNotExactlyTheLayout)
{
    DateParser parser;
    // February 30, and February 29 in the common year 2023, are refused and not carried over into
    // March. The other texts differ from the layout in width, separators or extra characters, or
    // are empty.
    for (const char* text :
        { "2024-02-30", "2024-2-9", "2024-02-29x", "2024-02-29 ", "", "2023-02-29", "2024/02/29" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parser.dateFromString(text, DateParserFormat::dateOnly), std::nullopt);
    }
    EXPECT_EQ(parser.dateFromString("2024-02-29T25:00:00.000", DateParserFormat::dateTimeMilliseconds),
        std::nullopt);
}

TEST_F(DateParserTest, EveryFieldMustHaveItsWidthInASCIIDigitsWithoutBlanks)
{
    struct Case {
        const char* text;
        DateParserFormat format;
    };
    using enum DateParserFormat;
    // A field must have exactly the width of its pattern letters, so both shorter and longer
    // numbers are listed: three digits of year as well as five, two digits of fraction as well as
    // four.
    const Case cases[] = {
        // Year, month and day each of another width.
        { "24-01-02", dateOnly },
        { "224-01-02", dateOnly },
        { "02024-01-02", dateOnly },
        { "2024-1-02", dateOnly },
        { "2024-001-02", dateOnly },
        { "2024-01-2", dateOnly },
        { "2024-01-002", dateOnly },
        // Hours, minutes, seconds and the fraction.
        { "2024-01-02T1:02:03.004", dateTimeMilliseconds },
        { "2024-01-02T001:02:03.004", dateTimeMilliseconds },
        { "2024-01-02T01:2:03.004", dateTimeMilliseconds },
        { "2024-01-02T01:02:3.004", dateTimeMilliseconds },
        { "2024-01-02T01:02:03.04", dateTimeMilliseconds },
        { "2024-01-02T01:02:03.6789", dateTimeMilliseconds },
        { "2024-01-02T01:02:03.6789GMT+01:00", dateTimeMillisecondsZone },
        { "2024-01-02T01:02:030GMT+01:00", dateTimeZone },
        { "2024-01-02T01:02:3GMT+01:00", dateTimeZone },
        { "2024-1-02T01:02:03GMT+01:00", dateTimeZone },
        // Blanks before, after or inside.
        { " 2024-01-02", dateOnly },
        { "\t2024-01-02", dateOnly },
        { "2024-01-02\n", dateOnly },
        { "2024-01-02T01:02:03 GMT+01:00", dateTimeZone },
        { "2024-01-02T01:02:03GMT+01:00 ", dateTimeZone },
        { "2024-01-02T01:02:03GMT +01:00", dateTimeZone },
        { "2024- 1-02", dateOnly },
        // Digits of other scripts: Arabic-Indic, Persian, full-width.
        { "\u0662\u0660\u0662\u0664-\u0660\u0661-\u0660\u0662", dateOnly },
        { "\u06f2\u06f0\u06f2\u06f4-\u06f0\u06f1-\u06f0\u06f2", dateOnly },
        { "2024-01-\uff10\uff12", dateOnly },
        { "2024-01-02T01:02:03GMT+\u0660\u0661:00", dateTimeZone },
        // Missing pieces.
        { "2024-01-02T01:02:03", dateTimeZone },
        { "2024-01-02T01:02:03.004", dateTimeMillisecondsZone },
        { "2024-01-02T01:02", dateTimeMilliseconds },
    };
    DateParser parser;
    for (const auto& current : cases) {
        // The text names the failing row, as the assertion is the same for the whole table.
        SCOPED_TRACE(current.text);
        EXPECT_EQ(parser.dateFromString(current.text, current.format), std::nullopt);
    }
    // The same layouts with every field whole are read.
    EXPECT_EQ(parser.dateFromString("2024-01-02", dateOnly), utc(2024, 1, 1, 23));
    EXPECT_EQ(parser.dateFromString("2024-01-02T01:02:03.004", dateTimeMilliseconds),
        utc(2024, 1, 2, 0, 2, 3).addingTimeInterval(0.004));
    EXPECT_EQ(parser.dateFromString("2024-01-02T01:02:03GMT+01:00", dateTimeZone), utc(2024, 1, 2, 0, 2, 3));
    // GMT without an offset stands for zero, so the time is already UTC and no Berlin hour is
    // taken off.
    EXPECT_EQ(parser.dateFromString("2024-01-02T01:02:03.678GMT", dateTimeMillisecondsZone),
        utc(2024, 1, 2, 1, 2, 3).addingTimeInterval(0.678));
}

// Covers local times skipped by a clock change. A time inside the gap moves forward by the length
// of the gap, and a date whose midnight is skipped starts at its first valid time. If the whole
// day is missing, the result is empty.
TEST_F(DateParserTest, AWallClockTimeThatDoesNotExistIsTheDaysFirstValidOneOrNone)
{
    struct Case {
        const char* zone;
        const char* text;
        DateParserFormat format;
        std::optional<Date> expected;
    };
    using enum DateParserFormat;
    // A skipped time is worked out with the offset from before the change. In Sao Paulo 00:30 at
    // UTC-3 is 03:30 UTC, shown there as 01:30; in New York 02:30 at UTC-5 is 07:30 UTC. Apia went
    // from UTC-10 to UTC+14, so the midnights of December 29 and 31 are just 24 hours apart: 10:00
    // UTC on the 29th and on the 30th.
    const Case cases[] = {
        // Sao Paulo sprang forward at midnight: the day starts at 01:00 (UTC-2).
        { "America/Sao_Paulo", "2018-11-04", dateOnly, utc(2018, 11, 4, 3) },
        { "America/Sao_Paulo", "2018-11-03", dateOnly, utc(2018, 11, 3, 3) },
        { "America/Sao_Paulo", "2018-11-04T00:30:00.000", dateTimeMilliseconds, utc(2018, 11, 4, 3, 30) },
        // New York skips 02:00-03:00: 02:30 is 03:30 daylight time; its midnight exists.
        { "America/New_York", "2024-03-10T02:30:00.000", dateTimeMilliseconds, utc(2024, 3, 10, 7, 30) },
        { "America/New_York", "2024-03-10T01:59:59.000", dateTimeMilliseconds, utc(2024, 3, 10, 6, 59, 59) },
        { "America/New_York", "2024-03-10", dateOnly, utc(2024, 3, 10, 5) },
        // Apia skipped December 30, 2011 whole: nothing on that day, the days around it as usual.
        { "Pacific/Apia", "2011-12-30", dateOnly, std::nullopt },
        { "Pacific/Apia", "2011-12-30T12:00:00.000", dateTimeMilliseconds, std::nullopt },
        { "Pacific/Apia", "2011-12-29", dateOnly, utc(2011, 12, 29, 10) },
        { "Pacific/Apia", "2011-12-31", dateOnly, utc(2011, 12, 30, 10) },
        // Days a month does not have, and fields out of range, give none in every zone.
        { "America/New_York", "2023-02-29", dateOnly, std::nullopt },
        { "Pacific/Apia", "2024-04-31", dateOnly, std::nullopt },
        { "America/Sao_Paulo", "2024-13-01", dateOnly, std::nullopt },
        { "America/Sao_Paulo", "2024-00-10", dateOnly, std::nullopt },
        { "America/New_York", "2024-01-02T24:00:00.000", dateTimeMilliseconds, std::nullopt },
        { "America/New_York", "2024-01-02T23:60:00.000", dateTimeMilliseconds, std::nullopt },
        { "America/New_York", "2024-01-02T23:59:60.000", dateTimeMilliseconds, std::nullopt },
        { "Europe/Berlin", "0000-01-01", dateOnly, std::nullopt },
        // A zone in the text: the wall time of that offset, whatever the parser's zone.
        { "America/New_York", "2024-03-10T02:30:00GMT-05:00", dateTimeZone, utc(2024, 3, 10, 7, 30) },
        { "Pacific/Apia", "2011-12-30T12:00:00GMT+14:00", dateTimeZone, utc(2011, 12, 29, 22) },
    };
    for (const auto& current : cases) {
        SCOPED_TRACE(std::string(current.zone) + " " + current.text);
        // The zone must be set before the parser is created and stay set while it reads. Leaving
        // the loop body puts Berlin back before the next row.
        Testing::ScopedTimeZone zone(*Foundation::TimeZone::named(current.zone));
        DateParser parser;
        EXPECT_EQ(parser.dateFromString(current.text, current.format), current.expected);
    }
}
