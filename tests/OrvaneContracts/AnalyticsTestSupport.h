#pragma once

#include "Platform/Foundation/Coding/AnyValue.h"

#include <ostream>

// Readable failures: the kinds the analytics model writes (text, Boolean, integer) print as such, so
// a Boolean true and an integer 1 never look alike.
namespace Foundation {
inline void PrintTo(const AnyValue& value, std::ostream* os)
{
    if (const auto* text = value.get<std::string>())
        *os << "text \"" << *text << "\"";
    else if (const auto* boolean = value.get<bool>())
        *os << "Boolean " << (*boolean ? "true" : "false");
    else if (const auto* integer = value.get<std::int64_t>())
        *os << "integer " << *integer;
    else
        *os << AnyValue::kindName(value.kind());
}
} // namespace Foundation
