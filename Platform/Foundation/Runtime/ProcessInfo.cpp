/*
 * Reports the system version, either one set by the caller or one parsed from the kernel release
 * that uname gives. The override is guarded by a mutex and is looked up on every call, so setting
 * or clearing it takes effect at the next query.
 */
#include "Platform/Foundation/Runtime/ProcessInfo.h"

#include <array>
#include <cstdint>
#include <limits>
#include <sys/utsname.h>

namespace Foundation {

ProcessInfo& ProcessInfo::processInfo()
{
    static ProcessInfo info;
    return info;
}

OperatingSystemVersion ProcessInfo::operatingSystemVersion() const
{
    {
        std::lock_guard lock(m_mutex);
        if (m_operatingSystemVersion)
            return *m_operatingSystemVersion;
    }
    struct utsname system { };
    // A failed uname yields 0.0.0.
    if (uname(&system) != 0)
        return {};
    return versionFromRelease(system.release);
}

void ProcessInfo::setOperatingSystemVersion(std::optional<OperatingSystemVersion> version)
{
    std::lock_guard lock(m_mutex);
    m_operatingSystemVersion = version;
}

// Reads up to three dot-separated numbers and stops at the first thing that doesn't fit, leaving
// the remaining parts zero: "6.8-rc1" gives 6.8.0, and "abc" gives 0.0.0.
OperatingSystemVersion ProcessInfo::versionFromRelease(std::string_view release)
{
    std::array<std::int64_t, 3> parts {};
    std::size_t position = 0;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (index > 0) {
            if (position >= release.size() || release[position] != '.')
                break;
            ++position;
        }
        std::int64_t value = 0;
        bool any = false;
        while (position < release.size() && release[position] >= '0' && release[position] <= '9') {
            int digit = release[position] - '0';
            // Tests before multiplying, as signed overflow is undefined. Once at the maximum, the
            // value stays there for further digits.
            if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
                value = std::numeric_limits<std::int64_t>::max(); // saturate rather than wrap
            else
                value = value * 10 + digit;
            any = true;
            ++position;
        }
        if (!any)
            break;
        parts[index] = value;
    }
    return { parts[0], parts[1], parts[2] };
}

} // namespace Foundation
