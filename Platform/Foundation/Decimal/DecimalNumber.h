#pragma once

#include "Platform/Foundation/Decimal/DecimalNumberHandler.h"

#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>

namespace Foundation {

class Locale;

__extension__ typedef unsigned __int128 UInt128;

// The integer types a decimal is made from exactly (bool is not a number here).
template<typename T>
concept DecimalInteger = std::integral<T> && !std::same_as<T, bool> && sizeof(T) <= sizeof(long long);

// An exact decimal value: sign x mantissa x 10^exponent, with a mantissa of at most 38 decimal
// digits (held in 128 bits) and an exponent from -128 to 127, or the one not-a-number value. There
// are no infinities and no negative zero.
//
// Values are kept compact (trailing zeros of the mantissa move into the exponent while it allows),
// so each value has one representation and equality is by value. Every operation computes its
// exact result and rounds it once, to 38 significant digits and to the behaviour's scale, with the
// behaviour's rounding mode. Overflow, underflow (every digit lost below 10^-128), division by
// zero and loss of precision are reported to the behaviour, which raises a Foundation::Exception
// or lets the operation give not-a-number (or, for loss of precision, the rounded value).
// Not-a-number operands give not-a-number without any report.
class DecimalNumber {
public:
    // The platform's comparison result.
    enum class ComparisonResult : int { orderedAscending = -1, orderedSame = 0, orderedDescending = 1 };

    static constexpr int maximumDigits = 38;
    static constexpr int minimumExponent = -128;
    static constexpr int maximumExponent = 127;

    // Zero.
    constexpr DecimalNumber() = default;

    template<DecimalInteger Integer> constexpr explicit DecimalNumber(Integer value)
    {
        unsigned long long magnitude;
        if constexpr (std::is_signed_v<Integer>) {
            m_negative = value < 0;
            // -(value + 1) + 1 stays in range for the smallest value too.
            magnitude = m_negative ? static_cast<unsigned long long>(-(static_cast<long long>(value) + 1)) + 1
                                   : static_cast<unsigned long long>(value);
        } else {
            magnitude = value;
        }
        if (magnitude == 0) {
            m_negative = false;
            return;
        }
        while (magnitude % 10 == 0) {
            magnitude /= 10;
            ++m_exponent;
        }
        m_mantissa = magnitude;
    }

    // The value of the shortest text that reads back as `value`; -0.0 gives 0, and a value that is
    // not finite or lies outside the decimal range gives not-a-number.
    explicit DecimalNumber(double value);

    // mantissa x 10^exponent, negated when isNegative; rounded (plain) to 38 digits, not-a-number
    // when the value is outside the range.
    DecimalNumber(UInt128 mantissa, int exponent, bool isNegative);

    // Reads the longest valid prefix of `text`: optional leading white space, an optional sign,
    // digits with an optional decimal separator, and an optional exponent ("e" or "E", an optional
    // sign, digits). Text without a digit, or a value outside the range, gives not-a-number;
    // digits beyond the 38th are rounded (plain). The separator is "." here, the locale's with a
    // locale, or any text with parse().
    explicit DecimalNumber(std::string_view text);
    DecimalNumber(std::string_view text, const Locale& locale);
    static DecimalNumber parse(std::string_view text, std::string_view decimalSeparator);

    static constexpr DecimalNumber zero() { return DecimalNumber(); }
    static constexpr DecimalNumber one() { return DecimalNumber(1); }
    static constexpr DecimalNumber notANumber()
    {
        DecimalNumber value;
        value.m_nan = true;
        return value;
    }
    // (10^38 - 1) x 10^127 and its negative.
    static constexpr DecimalNumber maximum() { return canonical(tenTo38 - 1, maximumExponent, false); }
    static constexpr DecimalNumber minimum() { return canonical(tenTo38 - 1, maximumExponent, true); }

    // Arithmetic (the behaviour decides rounding and failures).
    DecimalNumber adding(const DecimalNumber& other,
        const DecimalNumberHandler& behavior = DecimalNumberHandler::default_()) const;
    DecimalNumber subtracting(const DecimalNumber& other,
        const DecimalNumberHandler& behavior = DecimalNumberHandler::default_()) const;
    DecimalNumber multiplying(const DecimalNumber& other,
        const DecimalNumberHandler& behavior = DecimalNumberHandler::default_()) const;
    DecimalNumber dividing(const DecimalNumber& other,
        const DecimalNumberHandler& behavior = DecimalNumberHandler::default_()) const;
    // The value to a whole power; x^0 is 1. Each product is rounded to 38 digits, so the result is
    // exact whenever it has at most 38 digits.
    DecimalNumber raising(
        unsigned power, const DecimalNumberHandler& behavior = DecimalNumberHandler::default_()) const;
    DecimalNumber multiplyingByPowerOf10(
        short power, const DecimalNumberHandler& behavior = DecimalNumberHandler::default_()) const;
    // The value rounded to the behaviour's scale with its rounding mode.
    DecimalNumber rounding(const DecimalNumberHandler& behavior) const;

    // Not-a-number orders before every number and is the same as itself.
    ComparisonResult compare(const DecimalNumber& other) const;
    bool isEqualToNumber(const DecimalNumber& other) const { return *this == other; }
    constexpr bool operator==(const DecimalNumber& other) const = default;

    // Plain text: "-", the integer digits, then the separator and the fraction digits when there
    // are any; never an exponent or grouping. Not-a-number is "NaN".
    std::string description() const { return description(std::string_view(".")); }
    std::string description(const Locale& locale) const;
    std::string description(std::string_view decimalSeparator) const;
    std::string stringValue() const { return description(); }

    // The nearest double (correctly rounded); not-a-number gives NaN.
    double doubleValue() const;
    // The value truncated toward zero, saturated to the type's range; not-a-number gives 0.
    long long longLongValue() const;
    int intValue() const;

    // The parts, for the stored forms and for callers that need the digits.
    constexpr bool isNaN() const { return m_nan; }
    constexpr bool isZero() const { return !m_nan && m_mantissa == 0; }
    constexpr UInt128 mantissa() const { return m_mantissa; }
    constexpr int exponent() const { return m_exponent; }
    constexpr bool isSignMinus() const { return m_negative; }
    // The mantissa's decimal digits as characters, most significant first, without a sign; gives
    // their count (0 for zero and for not-a-number). Written in 64-bit pieces: callers that need the
    // digits use this rather than dividing the 128-bit mantissa by ten digit by digit.
    int mantissaDigits(char (&digits)[maximumDigits]) const;

private:
    friend struct DecimalNumberAccess;
    static constexpr UInt128 tenTo38 = static_cast<UInt128>(10'000'000'000'000'000'000ULL)
        * static_cast<UInt128>(10'000'000'000'000'000'000ULL);

    static constexpr DecimalNumber canonical(UInt128 mantissa, int exponent, bool negative)
    {
        DecimalNumber value;
        value.m_mantissa = mantissa;
        value.m_exponent = exponent;
        value.m_negative = negative;
        return value;
    }

    UInt128 m_mantissa = 0;
    std::int32_t m_exponent = 0;
    bool m_negative = false;
    bool m_nan = false;
};

// Writes the plain description (for logs and test messages).
std::ostream& operator<<(std::ostream& stream, const DecimalNumber& value);

} // namespace Foundation
