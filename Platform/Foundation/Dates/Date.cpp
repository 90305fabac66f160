/*
 * Reads the system clock, either precisely or from the kernel's coarse copy, and shifts seconds
 * since 1970 to the 2001 reference date that Date stores.
 */
#include "Platform/Foundation/Dates/Date.h"

#include <chrono>
#include <ctime>

namespace Foundation {

Date Date::now()
{
    auto since1970
        = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return fromTimeIntervalSince1970(since1970);
}

Date Date::coarseNow()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return fromTimeIntervalSince1970(
        static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9);
}

} // namespace Foundation
