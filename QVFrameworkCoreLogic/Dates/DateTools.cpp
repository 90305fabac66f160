#include "QVFrameworkCoreLogic/Dates/DateTools.h"

#include "Platform/Foundation/Dates/Calendar.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

namespace QVFrameworkCoreLogic {

namespace {

const Foundation::RuntimeClassRegistration s_dateToolsRuntimeClass(
    "QVFrameworkCoreLogic.DateTools", [] { return DateTools::create(); });

} // namespace

std::shared_ptr<DateTools> DateTools::create()
{
    return std::shared_ptr<DateTools>(new DateTools);
}

Foundation::Date DateTools::getDateForAbsoluteGMTDate(
    Foundation::Date date, const Foundation::TimeZone& timeZone)
{
    int offset = timeZone.secondsFromGMT(date) - Foundation::TimeZone::gmt().secondsFromGMT(date);
    return date.addingTimeInterval(offset);
}

bool DateTools::getTimeIsBeingDisplayedIn24HourFormat()
{
    Foundation::DateFormatter formatter;
    return getTimeIsBeingDisplayedIn24HourFormat(formatter);
}

bool DateTools::getTimeIsBeingDisplayedIn24HourFormat(Foundation::DateFormatter& dateFormatter)
{
    dateFormatter.setDateStyle(Foundation::DateFormatter::Style::none);
    dateFormatter.setTimeStyle(Foundation::DateFormatter::Style::full);
    return isTwentyFourHourPattern(dateFormatter.dateFormat());
}

bool DateTools::isTwentyFourHourPattern(std::string_view pattern)
{
    // Looking for a bare "a" alone would misread patterns such as zh_Hant's "Bh:mm:ss" (24-hour by that
    // test, though it shows "下午3:00") and Esperanto's "H-'a' 'horo'" (12-hour by it, though "a" is a
    // quoted word there).
    bool quoted = false;
    for (char c : pattern) {
        if (c == '\'') {
            quoted = !quoted; // "''" is a literal quote inside or outside a literal: toggling twice is right
            continue;
        }
        if (!quoted && (c == 'a' || c == 'b' || c == 'B' || c == 'h' || c == 'K'))
            return false;
    }
    return true;
}

bool DateTools::getCurrentTimeIsPMForTimeZone(const Foundation::TimeZone& timeZone)
{
    return getCurrentTimeIsPMForTimeZone(timeZone, Foundation::Date::now());
}

bool DateTools::getCurrentTimeIsPMForTimeZone(
    const Foundation::TimeZone& timeZone, Foundation::Date currentTime)
{
    Foundation::Calendar calendar(Foundation::Calendar::Identifier::gregorian);
    calendar.setTimeZone(timeZone);
    auto hour = calendar.component(Foundation::Calendar::Unit::hour, currentTime);
    return hour && *hour > 11;
}

} // namespace QVFrameworkCoreLogic
