/*
 * Turns dates into text and back through an ICU SimpleDateFormat built from the stored pattern,
 * locale, zone, calendar and leniency. A setter records its value and drops the cached ICU object,
 * and the next call that needs one rebuilds it in formatter(). Styles are resolved to a pattern at
 * once, so m_dateFormat is the one source of the pattern. Const methods fill the cache without a
 * lock, so sharing one object between threads needs synchronisation outside.
 */
#include "Platform/Foundation/Dates/DateFormatter.h"

#include "Platform/Foundation/Dates/ICUTimeZone.h"
#include "Platform/Foundation/Text/ICUSupport.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace Foundation {

// Defined here so that the header needs no ICU types.
struct DateFormatter::Formatter {
    std::unique_ptr<icu::SimpleDateFormat> format;
};

DateFormatter::DateFormatter()
    : m_locale(Locale::current())
    , m_timeZone(TimeZone::current())
{ }

// Defaulted here because unique_ptr needs the complete Formatter to delete it.
DateFormatter::~DateFormatter() = default;

// The cache is left empty, so a copy builds its own ICU object on first use. A new setting must be
// added by hand here and in the assignment below.
DateFormatter::DateFormatter(const DateFormatter& other)
    : m_dateFormat(other.m_dateFormat)
    , m_locale(other.m_locale)
    , m_timeZone(other.m_timeZone)
    , m_lenient(other.m_lenient)
    , m_dateStyle(other.m_dateStyle)
    , m_timeStyle(other.m_timeStyle)
    , m_calendar(other.m_calendar)
{ }

DateFormatter& DateFormatter::operator=(const DateFormatter& other)
{
    if (this != &other) {
        m_dateFormat = other.m_dateFormat;
        m_locale = other.m_locale;
        m_timeZone = other.m_timeZone;
        m_lenient = other.m_lenient;
        m_dateStyle = other.m_dateStyle;
        m_timeStyle = other.m_timeStyle;
        m_calendar = other.m_calendar;
        m_formatter.reset();
    }
    return *this;
}

// A move hands over the built ICU object together with the settings it was built from.
DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;

void DateFormatter::setDateFormat(std::string pattern)
{
    m_dateFormat = std::move(pattern);
    m_formatter.reset();
}

void DateFormatter::setLocale(Locale locale)
{
    m_locale = std::move(locale);
    // A pattern that came from styles belongs to the old locale, so it is looked up again for the
    // new one.
    if (m_dateStyle != Style::none || m_timeStyle != Style::none)
        applyStyles();
    m_formatter.reset();
}

void DateFormatter::setDateStyle(Style style)
{
    m_dateStyle = style;
    applyStyles();
}

void DateFormatter::setTimeStyle(Style style)
{
    m_timeStyle = style;
    applyStyles();
}

void DateFormatter::setCalendar(const Calendar& calendar)
{
    m_calendar = calendar.identifier();
    m_formatter.reset();
}

namespace {
icu::DateFormat::EStyle toICUStyle(DateFormatter::Style style)
{
    switch (style) {
    case DateFormatter::Style::none:
        return icu::DateFormat::kNone;
    case DateFormatter::Style::short_:
        return icu::DateFormat::kShort;
    case DateFormatter::Style::medium:
        return icu::DateFormat::kMedium;
    case DateFormatter::Style::long_:
        return icu::DateFormat::kLong;
    case DateFormatter::Style::full:
        return icu::DateFormat::kFull;
    }
    // Reached just for a value cast from outside the enumerators; the switch has no default, so
    // the compiler can warn about an unhandled style.
    return icu::DateFormat::kNone;
}
} // namespace

void DateFormatter::applyStyles()
{
    m_formatter.reset();
    // Cleared before the early return, so two styles of none leave an empty pattern, and so does a
    // format that is not a SimpleDateFormat.
    m_dateFormat.clear();
    if (m_dateStyle == Style::none && m_timeStyle == Style::none)
        return;
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        toICUStyle(m_dateStyle), toICUStyle(m_timeStyle), toICULocale(m_locale)));
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get())) {
        icu::UnicodeString pattern;
        simple->toPattern(pattern);
        m_dateFormat = toUTF8(pattern);
    }
}

void DateFormatter::setTimeZone(TimeZone timeZone)
{
    m_timeZone = std::move(timeZone);
    m_formatter.reset();
}

void DateFormatter::setLenient(bool lenient)
{
    m_lenient = lenient;
    m_formatter.reset();
}

DateFormatter::Formatter& DateFormatter::formatter() const
{
    if (m_formatter)
        return *m_formatter;
    UErrorCode status = U_ZERO_ERROR;
    auto format
        = std::make_unique<icu::SimpleDateFormat>(fromUTF8(m_dateFormat), toICULocale(m_locale), status);
    if (U_FAILURE(status)) {
        // A pattern ICU refuses formats nothing, as the platform's formatter gives empty text.
        status = U_ZERO_ERROR;
        format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(), toICULocale(m_locale), status);
    }
    if (m_calendar) {
        // Only the Gregorian calendar exists (Calendar::Identifier); the locale still names the fields.
        status = U_ZERO_ERROR;
        auto calendar = std::make_unique<icu::GregorianCalendar>(toICULocale(m_locale), status);
        // If this fails, the format keeps the calendar it chose from the locale.
        if (U_SUCCESS(status))
            format->adoptCalendar(calendar.release());
    }
    // Zone and leniency are stored in the format's calendar, so they must be set after
    // adoptCalendar; a calendar adopted later would replace both.
    format->adoptTimeZone(toICUTimeZone(m_timeZone).release());
    format->setLenient(m_lenient);
    m_formatter = std::make_unique<Formatter>(Formatter { std::move(format) });
    return *m_formatter;
}

std::string DateFormatter::amSymbol() const
{
    std::int32_t count = 0;
    // The array belongs to the cached ICU object, so its text is converted before a setter can
    // drop that object. Index 0 is the morning text, index 1 the afternoon one.
    const icu::UnicodeString* periods = formatter().format->getDateFormatSymbols()->getAmPmStrings(count);
    return count > 0 ? toUTF8(periods[0]) : "AM";
}

std::string DateFormatter::pmSymbol() const
{
    std::int32_t count = 0;
    const icu::UnicodeString* periods = formatter().format->getDateFormatSymbols()->getAmPmStrings(count);
    return count > 1 ? toUTF8(periods[1]) : "PM";
}

std::string DateFormatter::string(Date date) const
{
    icu::UnicodeString out;
    formatter().format->format(toICUDate(date), out);
    return toUTF8(out);
}

std::optional<Date> DateFormatter::date(const std::string& text) const
{
    icu::UnicodeString input = fromUTF8(text);
    icu::ParsePosition position(0);
    UDate parsed = formatter().format->parse(input, position);
    // ICU is content with a matching prefix, so the end position is checked as well: with
    // "yyyy-MM-dd", the text "2024-01-05x" stops one short of the end and gives none.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return std::nullopt;
    return fromICUDate(parsed);
}

} // namespace Foundation
