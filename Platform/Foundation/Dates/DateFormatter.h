#pragma once

#include "Platform/Foundation/Dates/Calendar.h"
#include "Platform/Foundation/Dates/Date.h"
#include "Platform/Foundation/Dates/TimeZone.h"
#include "Platform/Foundation/Text/Locale.h"

#include <memory>
#include <optional>
#include <string>

namespace Foundation {

// Formats and parses dates by a pattern in the platform's (ICU's) pattern syntax.
// Locale and time zone default to the current ones at the time the formatter is made; the calendar
// defaults to the locale's own (Buddhist for th_TH) until one is set.
class DateFormatter {
public:
    // The platform's styles, with their raw values.
    enum class Style { none = 0, short_ = 1, medium = 2, long_ = 3, full = 4 };

    DateFormatter();
    ~DateFormatter();
    DateFormatter(const DateFormatter&);
    DateFormatter& operator=(const DateFormatter&);
    DateFormatter(DateFormatter&&) noexcept;
    DateFormatter& operator=(DateFormatter&&) noexcept;

    const std::string& dateFormat() const { return m_dateFormat; }
    void setDateFormat(std::string pattern);
    const Locale& locale() const { return m_locale; }
    void setLocale(Locale locale);
    const TimeZone& timeZone() const { return m_timeZone; }
    void setTimeZone(TimeZone timeZone);
    bool isLenient() const { return m_lenient; }
    void setLenient(bool lenient);
    // Setting a style replaces the pattern with the locale's pattern for the two styles ("" when both
    // are none), as the platform does; a later locale change rebuilds it. Setting a pattern keeps the
    // styles but the pattern wins.
    Style dateStyle() const { return m_dateStyle; }
    void setDateStyle(Style style);
    Style timeStyle() const { return m_timeStyle; }
    void setTimeStyle(Style style);
    // The calendar whose fields the pattern reads and writes; only its identifier is used.
    void setCalendar(const Calendar& calendar);

    // The locale's day-period texts ("AM" and "PM" in en_US, "午前" and "午後" in ja_JP).
    std::string amSymbol() const;
    std::string pmSymbol() const;

    std::string string(Date date) const;
    // None unless the whole text matches the pattern.
    std::optional<Date> date(const std::string& text) const;

private:
    struct Formatter;
    Formatter& formatter() const;
    void applyStyles();

    std::string m_dateFormat;
    Locale m_locale;
    TimeZone m_timeZone;
    bool m_lenient = false;
    Style m_dateStyle = Style::none;
    Style m_timeStyle = Style::none;
    std::optional<Calendar::Identifier> m_calendar;
    mutable std::unique_ptr<Formatter> m_formatter; // built on first use, dropped on any change
};

} // namespace Foundation
