#include "QVFrameworkCoreLogic/Dates/DateParser.h"

#include "Platform/Foundation/Dates/Calendar.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

#include <string>

namespace QVFrameworkCoreLogic {

namespace {

const Foundation::RuntimeClassRegistration s_dateParserRuntimeClass(
    "QVDateParser", [] { return DateParser::create(); });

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
    return m_dateFormatter.date(std::string(text));
}

std::optional<Foundation::Date> DateParser::dateFromString(std::string_view text, int rawFormat)
{
    auto format = dateParserFormatFromRaw(rawFormat);
    if (!format)
        return std::nullopt;
    return dateFromString(text, *format);
}

} // namespace QVFrameworkCoreLogic
