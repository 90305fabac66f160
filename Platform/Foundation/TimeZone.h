#pragma once

#include <optional>
#include <string>

namespace Foundation {

// A time zone by its identifier ("Europe/Berlin", "UTC"). The current one follows TZ unless set.
class TimeZone {
public:
    // None when ICU does not know the identifier.
    static std::optional<TimeZone> named(const std::string& identifier);
    static TimeZone utc();
    static TimeZone current();
    static void setCurrent(const TimeZone& timeZone);

    const std::string& identifier() const { return m_identifier; }
    bool operator==(const TimeZone& other) const { return m_identifier == other.m_identifier; }

private:
    explicit TimeZone(std::string identifier)
        : m_identifier(std::move(identifier))
    { }
    std::string m_identifier;
};

} // namespace Foundation
