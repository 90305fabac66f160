#pragma once

// Checks that input is safe to hand to libplist, done before libplist sees it. libplist parses the
// binary format by recursion and spells out every shared reference as a copy, so a deep or
// self-multiplying file would exhaust the stack or the memory; it cuts strings at a NUL character and
// keeps dates in 32-bit seconds. These checks measure the input without building anything and
// refuse what libplist would crash on or read wrongly. Internal to the Foundation stand-in.

#include "Platform/Foundation/Coding/PropertyListSerialization.h"

#include <span>
#include <string_view>

namespace Foundation::PropertyListInputCheck {

// The binary form: trailer, offset table and every reference in bounds, no reference cycles, depth
// and spelled-out size within the limits, no NUL in a string, every date within libplist's range.
void checkBinary(std::span<const std::uint8_t> data, const PropertyListReadLimits& limits);

// The XML form: element depth and count within the limits, every date within libplist's range.
void checkXML(std::span<const std::uint8_t> data, const PropertyListReadLimits& limits);

bool isValidUTF8(std::string_view text);

// Seconds since 2001 that libplist's 32-bit date fields hold exactly (the sign of a date less than
// one second before 2001 is lost, so that window is left out too).
bool isDateInLibraryRange(double secondsSinceReferenceDate);

} // namespace Foundation::PropertyListInputCheck
