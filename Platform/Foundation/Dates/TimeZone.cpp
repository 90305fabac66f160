/*
 * Makes time zones from identifiers and asks ICU for their offsets. A TimeZone holds just its
 * identifier, and an ICU zone is created from it for each query. The current zone is a
 * process-wide override behind a mutex; while none is set, the host's zone is detected on each
 * call.
 */
#include "Platform/Foundation/Dates/TimeZone.h"

#include "Platform/Foundation/Dates/ICUTimeZone.h"
#include "Platform/Foundation/Text/ICUSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unicode/timezone.h>

namespace Foundation {

namespace {
std::mutex s_mutex;
// Built on first use, so it is ready even during static initialisation. Hold s_mutex for as long
// as the reference is used.
std::optional<TimeZone>& currentOverride()
{
    static std::optional<TimeZone> zone;
    return zone;
}
} // namespace

std::optional<TimeZone> TimeZone::named(const std::string& identifier)
{
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(fromUTF8(identifier)));
    // ICU answers an unrecognised identifier with its unknown zone, not with null.
    if (!zone || *zone == icu::TimeZone::getUnknown())
        return std::nullopt;
    return TimeZone(identifier);
}

TimeZone TimeZone::utc()
{
    return TimeZone("UTC");
}

TimeZone TimeZone::gmt()
{
    return TimeZone("GMT");
}

std::optional<TimeZone> TimeZone::withSecondsFromGMT(int seconds)
{
    constexpr int limit = 18 * 3600;
    if (seconds < -limit || seconds > limit)
        return std::nullopt;
    // The sign is written separately: 19800 gives "GMT+05:30" and -3723 gives "GMT-01:02:03". Zero
    // gives "GMT+00:00", which does not equal gmt(), since equality compares identifiers.
    int magnitude = std::abs(seconds);
    char identifier[32];
    if (magnitude % 60 == 0)
        std::snprintf(identifier, sizeof identifier, "GMT%c%02d:%02d", seconds < 0 ? '-' : '+',
            magnitude / 3600, magnitude / 60 % 60);
    else
        std::snprintf(identifier, sizeof identifier, "GMT%c%02d:%02d:%02d", seconds < 0 ? '-' : '+',
            magnitude / 3600, magnitude / 60 % 60, magnitude % 60);
    return TimeZone(identifier);
}

int TimeZone::secondsFromGMT(Date date) const
{
    double milliseconds = toICUDate(date);
    if (!std::isfinite(milliseconds))
        return 0;
    auto zone = toICUTimeZone(*this);
    int32_t raw = 0;
    int32_t daylight = 0;
    UErrorCode status = U_ZERO_ERROR;
    // The false says that the time is in UTC, not local. Both offsets come back in milliseconds.
    zone->getOffset(milliseconds, false, raw, daylight, status);
    if (U_FAILURE(status))
        return 0;
    return (raw + daylight) / 1000;
}

std::unique_ptr<icu::TimeZone> toICUTimeZone(const TimeZone& timeZone)
{
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(fromUTF8(timeZone.identifier())));
}

TimeZone TimeZone::current()
{
    std::lock_guard lock(s_mutex);
    if (auto& zone = currentOverride())
        return *zone;
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    zone->getID(id);
    return TimeZone(toUTF8(id));
}

void TimeZone::setCurrent(const TimeZone& timeZone)
{
    std::lock_guard lock(s_mutex);
    currentOverride() = timeZone;
}

} // namespace Foundation
