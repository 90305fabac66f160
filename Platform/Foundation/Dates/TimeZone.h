#pragma once

#include "Platform/Foundation/Dates/Date.h"

#include <optional>
#include <string>

namespace Foundation {

// A time zone by its identifier ("Europe/Berlin", "UTC"). The current one follows TZ unless set.
class TimeZone {
public:
    // None when ICU does not know the identifier.
    static std::optional<TimeZone> named(const std::string& identifier);
    static TimeZone utc();
    // The zone the platform names by the abbreviation "GMT".
    static TimeZone gmt();
    // A zone at a fixed offset east of GMT ("GMT+02:00"); none beyond 18 hours either way.
    static std::optional<TimeZone> withSecondsFromGMT(int seconds);
    static TimeZone current();
    static void setCurrent(const TimeZone& timeZone);

    const std::string& identifier() const { return m_identifier; }
    // The zone's offset from GMT at that date, daylight saving included; 0 for a date that is not finite.
    int secondsFromGMT(Date date) const;
    bool operator==(const TimeZone& other) const { return m_identifier == other.m_identifier; }

private:
    explicit TimeZone(std::string identifier)
        : m_identifier(std::move(identifier))
    { }
    std::string m_identifier;
};

} // namespace Foundation
