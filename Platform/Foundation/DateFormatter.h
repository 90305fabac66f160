#pragma once

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/TimeZone.h"

#include <memory>
#include <optional>
#include <string>

namespace Foundation {

// Formats and parses dates by a pattern in the platform's (ICU's) pattern syntax.
// Locale and time zone default to the current ones at the time the formatter is made.
class DateFormatter {
public:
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

    std::string string(Date date) const;
    // None unless the whole text matches the pattern.
    std::optional<Date> date(const std::string& text) const;

private:
    struct Formatter;
    Formatter& formatter() const;

    std::string m_dateFormat;
    Locale m_locale;
    TimeZone m_timeZone;
    bool m_lenient = false;
    mutable std::unique_ptr<Formatter> m_formatter; // built on first use, dropped on any change
};

} // namespace Foundation
