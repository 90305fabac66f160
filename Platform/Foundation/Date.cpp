/*
 * Reads the system clock as fractional seconds since 1970 and makes a Date of them.
 */
#include "Platform/Foundation/Date.h"

#include <chrono>

namespace Foundation {

Date Date::now()
{
    auto since1970
        = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return fromTimeIntervalSince1970(since1970);
}

} // namespace Foundation
