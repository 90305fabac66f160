#pragma once

#include "Platform/Foundation/Dates/TimeZone.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ProcessHooks.h"

#include <string>

namespace Testing {

// The current locale for the object's life, and the one it found after (for binaries that link
// Platform/Foundation).
class ScopedLocale {
public:
    explicit ScopedLocale(const std::string& identifier)
        : m_scope(
            &Foundation::Locale::current,
            [](const Foundation::Locale& locale) { Foundation::Locale::setCurrent(locale); },
            Foundation::Locale(identifier))
    { }
    // Changes it again; the end of the scope still puts back the one it found first.
    static void set(const std::string& identifier)
    {
        Foundation::Locale::setCurrent(Foundation::Locale(identifier));
    }

private:
    Restoring<Foundation::Locale> m_scope;
};

// The current time zone for the object's life, and the one it found after.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const Foundation::TimeZone& zone)
        : m_scope(
            &Foundation::TimeZone::current,
            [](const Foundation::TimeZone& restored) { Foundation::TimeZone::setCurrent(restored); }, zone)
    { }
    // Changes it again; the end of the scope still puts back the one it found first.
    static void set(const Foundation::TimeZone& zone) { Foundation::TimeZone::setCurrent(zone); }

private:
    Restoring<Foundation::TimeZone> m_scope;
};

} // namespace Testing
