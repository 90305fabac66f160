/*
 * Resolves time zones through ICU and holds one process-wide override, guarded by a mutex, that
 * takes precedence over the host's zone.
 */
#include "Platform/Foundation/TimeZone.h"

#include "Platform/Foundation/ICUSupport.h"

#include <memory>
#include <mutex>
#include <unicode/timezone.h>

namespace Foundation {

namespace {
std::mutex s_mutex;
std::optional<TimeZone>& currentOverride()
{
    static std::optional<TimeZone> zone;
    return zone;
}
} // namespace

std::optional<TimeZone> TimeZone::named(const std::string& identifier)
{
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(fromUTF8(identifier)));
    // ICU answers an unrecognised identifier with its unknown zone rather than null, so both are
    // checked.
    if (!zone || *zone == icu::TimeZone::getUnknown())
        return std::nullopt;
    return TimeZone(identifier);
}

TimeZone TimeZone::utc()
{
    return TimeZone("UTC");
}

TimeZone TimeZone::current()
{
    std::lock_guard lock(s_mutex);
    if (auto& zone = currentOverride())
        return *zone;
    // While no override is set, the host is asked again on every call; nothing is cached here.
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
