#pragma once

// Internal to the Foundation stand-ins: the ICU zone behind a TimeZone.

#include "Platform/Foundation/Dates/TimeZone.h"

#include <memory>
#include <unicode/timezone.h>

namespace Foundation {

std::unique_ptr<icu::TimeZone> toICUTimeZone(const TimeZone& timeZone);

} // namespace Foundation
