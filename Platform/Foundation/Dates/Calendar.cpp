/*
 * Answers calendar questions by driving one ICU Gregorian calendar held by each Calendar value.
 * The s_fields table ties a Unit to its ICU field and its DateComponents member, and the methods
 * look fields up or loop over it rather than naming them. Each query first sets or clears the ICU
 * calendar, so only the time zone and week rules last from call to call; const methods therefore
 * still change it. Dates out of range and ICU errors come back as an empty optional.
 */
#include "Platform/Foundation/Dates/Calendar.h"

#include "Platform/Foundation/Dates/ICUTimeZone.h"
#include "Platform/Foundation/Text/ICUSupport.h"

#include <cmath>
#include <limits>
#include <unicode/gregocal.h>

namespace Foundation {

struct Calendar::ICUCalendar {
    std::unique_ptr<icu::Calendar> calendar;
};

namespace {

// ICU's calendars hold about 5.8 million years either side of 1970; beyond that they pin silently.
constexpr double s_maximumMilliseconds = 1.8e17;

// Applied to results as well as input, since a pinned result would otherwise pass for a real date.
// NaN and infinities fail too.
bool isRepresentable(double milliseconds)
{
    return std::isfinite(milliseconds) && std::fabs(milliseconds) <= s_maximumMilliseconds;
}

std::unique_ptr<icu::Calendar> makeGregorian(const TimeZone& timeZone)
{
    UErrorCode status = U_ZERO_ERROR;
    // The ICU calendar takes ownership of the released time zone.
    auto calendar = std::make_unique<icu::GregorianCalendar>(
        toICUTimeZone(timeZone).release(), icu::Locale("en_US_POSIX"), status);
    calendar->setFirstDayOfWeek(UCAL_SUNDAY);
    // With a minimum of one day, the week holding January 1 is week 1 even when that day is a
    // Saturday.
    calendar->setMinimalDaysInFirstWeek(1);
    return calendar;
}

// One row of the table. The offset is added to what ICU returns and taken off what is given to it:
// ICU's month 0 reads as 1, January.
struct Field {
    Calendar::Unit unit;
    UCalendarDateFields field;
    std::optional<std::int64_t> DateComponents::*member;
    int offset; // ICU counts months from 0
};

// Largest first: the order in which amounts are added.
constexpr Field s_fields[] = {
    { Calendar::Unit::era, UCAL_ERA, &DateComponents::era, 0 },
    { Calendar::Unit::year, UCAL_YEAR, &DateComponents::year, 0 },
    { Calendar::Unit::yearForWeekOfYear, UCAL_YEAR_WOY, &DateComponents::yearForWeekOfYear, 0 },
    { Calendar::Unit::month, UCAL_MONTH, &DateComponents::month, 1 },
    { Calendar::Unit::weekOfYear, UCAL_WEEK_OF_YEAR, &DateComponents::weekOfYear, 0 },
    { Calendar::Unit::weekOfMonth, UCAL_WEEK_OF_MONTH, &DateComponents::weekOfMonth, 0 },
    { Calendar::Unit::weekdayOrdinal, UCAL_DAY_OF_WEEK_IN_MONTH, &DateComponents::weekdayOrdinal, 0 },
    { Calendar::Unit::day, UCAL_DATE, &DateComponents::day, 0 },
    { Calendar::Unit::weekday, UCAL_DAY_OF_WEEK, &DateComponents::weekday, 0 },
    { Calendar::Unit::hour, UCAL_HOUR_OF_DAY, &DateComponents::hour, 0 },
    { Calendar::Unit::minute, UCAL_MINUTE, &DateComponents::minute, 0 },
    { Calendar::Unit::second, UCAL_SECOND, &DateComponents::second, 0 },
};

// Gives null for a combined set such as year and month together, since only single units have a
// row.
const Field* fieldFor(Calendar::Unit unit)
{
    for (const Field& field : s_fields) {
        if (field.unit == unit)
            return &field;
    }
    return nullptr;
}

bool fitsInt32(std::int64_t value)
{
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// Lengths of time, not calendar fields: added exactly, so any 64-bit amount works.
double exactMilliseconds(UCalendarDateFields field)
{
    switch (field) {
    case UCAL_HOUR_OF_DAY:
        return 3600000.0;
    case UCAL_MINUTE:
        return 60000.0;
    case UCAL_SECOND:
        return 1000.0;
    default:
        // Zero tells dateByAdding that the field has no fixed length and must go through ICU.
        return 0;
    }
}

} // namespace

// The ICU calendar is built from m_timeZone, so that member must stay declared before m_calendar.
Calendar::Calendar(Identifier identifier)
    : m_identifier(identifier)
    , m_timeZone(TimeZone::current())
    , m_calendar(std::make_unique<ICUCalendar>(ICUCalendar { makeGregorian(m_timeZone) }))
{ }

// Defined here because destroying the unique_ptr needs the complete ICUCalendar type. The move
// operations below are here for the same reason.
Calendar::~Calendar() = default;

// The clone brings the time zone and week rules along, so they need not be set again.
Calendar::Calendar(const Calendar& other)
    : m_identifier(other.m_identifier)
    , m_timeZone(other.m_timeZone)
    , m_calendar(std::make_unique<ICUCalendar>(
          ICUCalendar { std::unique_ptr<icu::Calendar>(other.m_calendar->calendar->clone()) }))
{ }

Calendar& Calendar::operator=(const Calendar& other)
{
    // Copies first and then moves the copy in, so a copy that throws leaves this value as it was.
    if (this != &other)
        *this = Calendar(other);
    return *this;
}

// A moved-from calendar holds no ICU calendar: it may only be destroyed or assigned to.
Calendar::Calendar(Calendar&&) noexcept = default;
Calendar& Calendar::operator=(Calendar&&) noexcept = default;

void Calendar::setTimeZone(const TimeZone& timeZone)
{
    if (timeZone == m_timeZone)
        return;
    m_timeZone = timeZone;
    m_calendar->calendar->adoptTimeZone(toICUTimeZone(timeZone).release());
}

std::optional<int> Calendar::component(Unit unit, Date date) const
{
    const Field* field = fieldFor(unit);
    double milliseconds = toICUDate(date);
    if (!field || !isRepresentable(milliseconds))
        return std::nullopt;
    icu::Calendar& calendar = *m_calendar->calendar;
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(milliseconds, status);
    int32_t value = calendar.get(field->field, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return value + field->offset;
}

std::optional<DateComponents> Calendar::dateComponents(Unit units, Date date) const
{
    double milliseconds = toICUDate(date);
    if (!isRepresentable(milliseconds))
        return std::nullopt;
    icu::Calendar& calendar = *m_calendar->calendar;
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(milliseconds, status);
    DateComponents components;
    for (const Field& field : s_fields) {
        if (contains(units, field.unit))
            components.*field.member = calendar.get(field.field, status) + field.offset;
    }
    // One check after the loop is enough, as ICU calls do nothing once the status holds a failure.
    if (U_FAILURE(status))
        return std::nullopt;
    return components;
}

std::optional<Date> Calendar::date(const DateComponents& components) const
{
    icu::Calendar& calendar = *m_calendar->calendar;
    // Without this, fields left by an earlier call would fill in for the missing ones.
    calendar.clear();
    for (const Field& field : s_fields) {
        const auto& value = components.*field.member;
        if (!value)
            continue;
        std::int64_t icuValue = *value - field.offset;
        if (!fitsInt32(icuValue))
            return std::nullopt;
        // ICU settles conflicting fields in favour of those set last, so the table's order matters
        // here too.
        calendar.set(field.field, static_cast<int32_t>(icuValue));
    }
    UErrorCode status = U_ZERO_ERROR;
    double milliseconds = calendar.getTime(status);
    if (U_FAILURE(status) || !isRepresentable(milliseconds))
        return std::nullopt;
    return fromICUDate(milliseconds);
}

std::optional<Date> Calendar::dateByAdding(
    const DateComponents& components, Date date, bool wrappingComponents) const
{
    double milliseconds = toICUDate(date);
    if (!isRepresentable(milliseconds))
        return std::nullopt;
    icu::Calendar& calendar = *m_calendar->calendar;
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(milliseconds, status);
    // Hours, minutes and seconds are summed apart and added after the calendar fields: one day and
    // two hours moves the date a day by the wall clock, then adds 7200000 milliseconds.
    double exact = 0;
    // The order changes the result: January 30 plus one month and one day gives February 28, then
    // March 1 in a common year, while adding the day first would end on February 28.
    for (const Field& field : s_fields) {
        const auto& amount = components.*field.member;
        if (!amount || *amount == 0)
            continue;
        if (double length = exactMilliseconds(field.field); length > 0 && !wrappingComponents) {
            exact += static_cast<double>(*amount) * length;
            continue;
        }
        // ICU takes 32-bit amounts; a larger one is refused rather than cut.
        if (!fitsInt32(*amount))
            return std::nullopt;
        if (wrappingComponents)
            calendar.roll(field.field, static_cast<int32_t>(*amount), status);
        else
            calendar.add(field.field, static_cast<int32_t>(*amount), status);
    }
    milliseconds = calendar.getTime(status) + exact;
    if (U_FAILURE(status) || !isRepresentable(milliseconds))
        return std::nullopt;
    return fromICUDate(milliseconds);
}

} // namespace Foundation
