#pragma once

#include "Platform/Foundation/Dates/Date.h"
#include "Platform/Foundation/Dates/DateFormatter.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "QVFrameworkCoreLogic/Dates/DateParserFormat.h"

#include <memory>
#include <optional>
#include <string_view>

namespace QVFrameworkCoreLogic {

// Reads dates in one of the four fixed layouts of DateParserFormat. The layouts are machine formats, so
// the parser reads them the same under every locale: with the Gregorian calendar and the "en_US_POSIX"
// locale, strictly, and only when the whole text matches. Strictly means: every field exactly as wide as
// its pattern (four year digits, two for each other field, three fraction digits), ASCII digits only,
// no blank anywhere, and no day the month does not have; the platform's own reader is laxer on each.
// Times without a zone are read in the time zone that was current when the parser was made; a time that
// a daylight-saving change skips is moved on by the change, so a date whose midnight does not exist is
// that day's first valid time, and a day the zone skipped whole gives nothing. One parser is for one
// thread at a time: its formatter switches pattern per call. Run-time name "QVDateParser".
class DateParser : public Foundation::Object {
public:
    static std::shared_ptr<DateParser> create() { return std::make_shared<DateParser>(); }
    DateParser();

    // The date for the text in that one layout (the parser never tries the others); nothing when the
    // text does not match it.
    std::optional<Foundation::Date> dateFromString(std::string_view text, DateParserFormat format);
    // The same with the layout's raw value; nothing for a raw value outside 0...3.
    std::optional<Foundation::Date> dateFromString(std::string_view text, int rawFormat);

    const Foundation::DateFormatter& dateFormatter() const { return m_dateFormatter; }

private:
    Foundation::DateFormatter m_dateFormatter;
};

} // namespace QVFrameworkCoreLogic
