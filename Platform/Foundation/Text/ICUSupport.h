#pragma once

// Bridges between the Foundation stand-ins and ICU. Only the stand-ins' own sources include this;
// public headers stay free of ICU.

#include "Platform/Foundation/Dates/Date.h"
#include "Platform/Foundation/Text/Locale.h"

#include <string>
#include <string_view>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace Foundation {

icu::Locale toICULocale(const Locale& locale);

// ICU dates are milliseconds since 1970.
inline double toICUDate(Date date)
{
    return date.timeIntervalSince1970() * 1000.0;
}
inline Date fromICUDate(double milliseconds)
{
    return Date::fromTimeIntervalSince1970(milliseconds / 1000.0);
}

inline std::string toUTF8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}
inline icu::UnicodeString fromUTF8(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

} // namespace Foundation
