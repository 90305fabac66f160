#include "QVFrameworkCoreLogic/Dates/DateParser.h"

#include "Platform/Foundation/Dates/Calendar.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "QVFrameworkCoreLogic/Dates/DateExtensions.h"
#include "QVFrameworkCoreLogic/Dates/ThreadCalendar.h"

#include <string>

namespace QVFrameworkCoreLogic {

namespace {

const Foundation::RuntimeClassRegistration s_dateParserRuntimeClass(
    "QVDateParser", [] { return DateParser::create(); });

bool hasTime(DateParserFormat format)
{
    return format != DateParserFormat::dateOnly;
}

bool hasMilliseconds(DateParserFormat format)
{
    return format == DateParserFormat::dateTimeMilliseconds
        || format == DateParserFormat::dateTimeMillisecondsZone;
}

bool hasZone(DateParserFormat format)
{
    return format == DateParserFormat::dateTimeZone || format == DateParserFormat::dateTimeMillisecondsZone;
}

bool isASCIIDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The numeric fields of a text in one of the layouts, each exactly as wide as its pattern letters,
// and the zone's text after them.
struct StrictFields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    std::string_view zone;
};

class StrictScanner {
public:
    explicit StrictScanner(std::string_view text)
        : m_text(text)
    { }

    // `width` ASCII digits, no more and no fewer (a following digit is checked by the next step).
    bool number(int width, int& value)
    {
        if (m_text.size() < static_cast<std::size_t>(width))
            return false;
        value = 0;
        for (int index = 0; index < width; ++index) {
            char c = m_text[static_cast<std::size_t>(index)];
            if (!isASCIIDigit(c))
                return false;
            value = value * 10 + (c - '0');
        }
        m_text.remove_prefix(static_cast<std::size_t>(width));
        return true;
    }
    bool literal(char expected)
    {
        if (m_text.empty() || m_text.front() != expected)
            return false;
        m_text.remove_prefix(1);
        return true;
    }
    std::string_view rest() const { return m_text; }

private:
    std::string_view m_text;
};

// What the platform's reader lets through and the layouts do not: a field of another width, blanks,
// digits other than ASCII ones, more fraction digits than three. The zone (GMT+01:00, GMT) is left to
// the formatter, but it must start right after the last field and hold only visible ASCII.
std::optional<StrictFields> scanStrictly(std::string_view text, DateParserFormat format)
{
    StrictScanner scanner(text);
    StrictFields fields;
    if (!scanner.number(4, fields.year) || !scanner.literal('-') || !scanner.number(2, fields.month)
        || !scanner.literal('-') || !scanner.number(2, fields.day))
        return std::nullopt;
    if (hasTime(format)) {
        if (!scanner.literal('T') || !scanner.number(2, fields.hour) || !scanner.literal(':')
            || !scanner.number(2, fields.minute) || !scanner.literal(':')
            || !scanner.number(2, fields.second))
            return std::nullopt;
        if (hasMilliseconds(format) && (!scanner.literal('.') || !scanner.number(3, fields.millisecond)))
            return std::nullopt;
    }
    fields.zone = scanner.rest();
    if (!hasZone(format))
        return fields.zone.empty() ? std::optional(fields) : std::nullopt;
    if (fields.zone.empty() || isASCIIDigit(fields.zone.front()))
        return std::nullopt;
    for (char c : fields.zone) {
        if (c <= ' ' || c > '~')
            return std::nullopt;
    }
    return fields;
}

// A wall-clock time in the zone, read as the date tools make one: a time that a daylight-saving change
// skips is moved on by the change (02:30 on the night New York springs forward is 03:30, a midnight
// that does not exist is the day's first hour). None when the fields name no such day (February 30) or
// the day was skipped whole (Apia's December 30, 2011).
std::optional<Foundation::Date> wallClockDate(const StrictFields& fields, const Foundation::TimeZone& zone)
{
    if (fields.month < 1 || fields.month > 12 || fields.day < 1 || fields.day > 31 || fields.hour > 23
        || fields.minute > 59 || fields.second > 59)
        return std::nullopt;
    auto date = dateWithYear(
        fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second, zone);
    if (!date)
        return std::nullopt;
    constexpr auto dayUnits = Foundation::Calendar::Unit::era | Foundation::Calendar::Unit::year
        | Foundation::Calendar::Unit::month | Foundation::Calendar::Unit::day;
    auto found = Detail::threadCalendar(zone).dateComponents(dayUnits, *date);
    // Era 1 is the common era: a year 0000 reads as 1 BC and is refused too.
    if (!found || found->era != 1 || found->year != fields.year || found->month != fields.month
        || found->day != fields.day)
        return std::nullopt;
    return date->addingTimeInterval(fields.millisecond / 1000.0);
}

} // namespace

DateParser::DateParser()
{
    m_dateFormatter.setCalendar(Foundation::Calendar(Foundation::Calendar::Identifier::gregorian));
    m_dateFormatter.setLocale(Foundation::Locale("en_US_POSIX"));
    m_dateFormatter.setLenient(false);
}

std::optional<Foundation::Date> DateParser::dateFromString(std::string_view text, DateParserFormat format)
{
    std::string_view pattern = parseFormat(format);
    // Setting a pattern rebuilds the ICU formatter: only do it when the layout changes.
    if (m_dateFormatter.dateFormat() != pattern)
        m_dateFormatter.setDateFormat(std::string(pattern));
    auto fields = scanStrictly(text, format);
    if (!fields)
        return std::nullopt;
    // With a zone the offset is the text's, so no wall-clock time is skipped: the formatter reads it
    // (its strict calendar refuses a day the month does not have).
    if (hasZone(format))
        return m_dateFormatter.date(std::string(text));
    return wallClockDate(*fields, m_dateFormatter.timeZone());
}

std::optional<Foundation::Date> DateParser::dateFromString(std::string_view text, int rawFormat)
{
    auto format = dateParserFormatFromRaw(rawFormat);
    if (!format)
        return std::nullopt;
    return dateFromString(text, *format);
}

} // namespace QVFrameworkCoreLogic
