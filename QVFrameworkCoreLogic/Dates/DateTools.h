#pragma once

#include "Platform/Foundation/Dates/Date.h"
#include "Platform/Foundation/Dates/DateFormatter.h"
#include "Platform/Foundation/Dates/TimeZone.h"
#include "Platform/Foundation/Runtime/Object.h"

#include <memory>
#include <string_view>

namespace QVFrameworkCoreLogic {

// Class-level date facts: the offset of a zone from GMT, whether times show in 24-hour form, whether it
// is afternoon in a zone. Every operation is class-level; the run-time name
// "QVFrameworkCoreLogic.DateTools" makes objects without state.
class DateTools : public Foundation::Object {
public:
    static std::shared_ptr<DateTools> create();

    // The date moved by the zone's offset from GMT at that date, less GMT's own offset.
    static Foundation::Date getDateForAbsoluteGMTDate(
        Foundation::Date date, const Foundation::TimeZone& timeZone);

    // Whether a new formatter (the current locale) shows the full time style without a day period.
    static bool getTimeIsBeingDisplayedIn24HourFormat();
    // The same for this formatter, whose date style becomes none and time style full.
    static bool getTimeIsBeingDisplayedIn24HourFormat(Foundation::DateFormatter& dateFormatter);
    // Whether a date pattern shows hours in 24-hour form: it is 12-hour form when, outside quoted
    // literals, it has a day period ("a", "b", "B") or a 12-hour hour field ("h", "K").
    static bool isTwentyFourHourPattern(std::string_view pattern);

    // Whether the hour of the date (now without one) in that zone is after 11.
    static bool getCurrentTimeIsPMForTimeZone(const Foundation::TimeZone& timeZone);
    static bool getCurrentTimeIsPMForTimeZone(
        const Foundation::TimeZone& timeZone, Foundation::Date currentTime);

private:
    DateTools() = default;
};

} // namespace QVFrameworkCoreLogic
