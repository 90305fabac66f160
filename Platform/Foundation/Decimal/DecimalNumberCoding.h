#pragma once

// The two stored forms of a decimal number, as plain fields: the keyed-archive form of the
// platform's decimal-number class and the decimal value's own Codable form. Archivers and coders
// move these fields in and out of their containers; the functions here turn them into values and
// check them, so that no stored form can make a value outside the decimal's rules.

#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Foundation {

// A decimal as a keyed archive stores it. The mantissa is 16 bytes: eight 16-bit words, lowest
// first, each in the byte order "NS.mantissa.bo" names (1 little-endian, 2 big-endian; an absent
// key, read as 0, means little-endian). "NS.length" counts the words in use. Not-a-number has
// length 0 and the negative flag.
struct DecimalNumberArchiveFields {
    static constexpr std::string_view className = "NSDecimalNumber";
    // Readers accept this name too: archives of the platform may carry it.
    static constexpr std::string_view placeholderClassName = "NSDecimalNumberPlaceholder";
    static constexpr std::array<std::string_view, 4> classChain { "NSDecimalNumber", "NSNumber", "NSValue",
        "NSObject" };

    static constexpr std::string_view exponentKey = "NS.exponent";
    static constexpr std::string_view lengthKey = "NS.length";
    static constexpr std::string_view negativeKey = "NS.negative";
    static constexpr std::string_view compactKey = "NS.compact";
    static constexpr std::string_view mantissaKey = "NS.mantissa";
    static constexpr std::string_view mantissaByteOrderKey = "NS.mantissa.bo";

    std::int64_t exponent = 0;
    std::int64_t length = 0;
    bool negative = false;
    bool compact = true;
    Data mantissa;
    std::int64_t mantissaByteOrder = 1;
};

// A decimal in its Codable form: "mantissa" is an array of eight 16-bit words, lowest first;
// "length" (at most 8) counts the words in use. Not-a-number has length 0 and isNegative.
struct DecimalNumberCodableFields {
    static constexpr std::string_view exponentKey = "exponent";
    static constexpr std::string_view lengthKey = "length";
    static constexpr std::string_view isNegativeKey = "isNegative";
    static constexpr std::string_view isCompactKey = "isCompact";
    static constexpr std::string_view mantissaKey = "mantissa";

    std::int64_t exponent = 0;
    std::int64_t length = 0;
    bool isNegative = false;
    bool isCompact = true;
    std::vector<std::int64_t> mantissa;
};

DecimalNumberArchiveFields archiveFields(const DecimalNumber& value);
DecimalNumberCodableFields codableFields(const DecimalNumber& value);

// The value the fields hold. Fields that no decimal can have (an exponent outside -128...127, a
// length above 8, a mantissa of the wrong size, an unknown byte order, a word out of range, words
// set beyond the length, a value out of range) throw a Foundation::Error of CocoaErrorDomain with
// the code CoderReadCorruptError, saying what is wrong. A mantissa of 39 digits is rounded to 38.
DecimalNumber decimalNumberFromArchiveFields(const DecimalNumberArchiveFields& fields);
DecimalNumber decimalNumberFromCodableFields(const DecimalNumberCodableFields& fields);

} // namespace Foundation
