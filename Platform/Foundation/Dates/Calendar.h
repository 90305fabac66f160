#pragma once

#include "Platform/Foundation/Dates/Date.h"
#include "Platform/Foundation/Dates/DateComponents.h"
#include "Platform/Foundation/Dates/TimeZone.h"
#include "Platform/Swift/OptionSet.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Foundation {

// A calendar over ICU's. Only the Gregorian calendar is offered: it is the only one the modules use.
// Weeks start on Sunday and the first week of a year needs one day, as the platform's Gregorian
// calendar without a locale has them. The time zone starts as the current one. A value is not for use
// from two threads at once (each call reuses its ICU calendar); copies are independent.
class Calendar {
public:
    enum class Identifier { gregorian };

    // The platform's calendar units, with their raw flag values; they combine into sets with `|`.
    enum class Unit : std::uint64_t {
        era = 2,
        year = 4,
        month = 8,
        day = 16,
        hour = 32,
        minute = 64,
        second = 128,
        weekday = 512,
        weekdayOrdinal = 1024,
        weekOfMonth = 4096,
        weekOfYear = 8192,
        yearForWeekOfYear = 16384,
    };

    explicit Calendar(Identifier identifier = Identifier::gregorian);
    ~Calendar();
    Calendar(const Calendar&);
    Calendar& operator=(const Calendar&);
    Calendar(Calendar&&) noexcept;
    Calendar& operator=(Calendar&&) noexcept;

    Identifier identifier() const { return m_identifier; }
    const TimeZone& timeZone() const { return m_timeZone; }
    void setTimeZone(const TimeZone& timeZone);

    // One field of the date in this calendar's time zone; none for a date the calendar cannot read
    // (not finite, or outside its range) or a unit that names no single field.
    std::optional<int> component(Unit unit, Date date) const;
    // The fields named by the set; none as for component().
    std::optional<DateComponents> dateComponents(Unit units, Date date) const;
    // The date the fields name (missing fields take their first value: year 1970, January, the 1st,
    // midnight). Out-of-range fields carry over, as the platform's calendar does (month 13 is January
    // of the next year). None when the calendar cannot make the date.
    std::optional<Date> date(const DateComponents& components) const;
    // Adds each present field, largest first. Without wrapping, a field that overflows carries into the
    // larger ones (January 31 plus one month is the last day of February); with wrapping, it rolls
    // within its own range. Hours, minutes and seconds are exact lengths of time; days and larger keep
    // the wall-clock time across daylight-saving changes. None when the calendar cannot make the date.
    std::optional<Date> dateByAdding(
        const DateComponents& components, Date date, bool wrappingComponents = false) const;

private:
    struct ICUCalendar;

    Identifier m_identifier;
    TimeZone m_timeZone;
    std::unique_ptr<ICUCalendar> m_calendar;
};

using Swift::contains;
using Swift::operator|;

} // namespace Foundation

template<> inline constexpr bool Swift::isOptionSet<Foundation::Calendar::Unit> = true;
