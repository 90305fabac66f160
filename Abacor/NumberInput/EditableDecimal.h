#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "Platform/Swift/FloatingPointSign.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Abacor {

// A typed number held as its digits: integer digits (most significant first), fractional digits
// (first after the separator first) and a sign, with the value merged from them after every edit.
// So a digit can be inserted or removed anywhere, the separator moved, the sign changed, and
// trailing fractional zeros that were typed (2.50) stay in the digits while the value stays exact.
//
// No integer digits stand for an integer part of zero. A model read from a value never holds a lone
// zero integer digit (0.5 has the fractional digit 5 alone); a typed lone zero stays.
//
// Edits never fail loudly: a refused edit changes nothing. While the value is not-a-number, digit
// insertions and removals and negate() are refused until clear(); removeDecimalSeparator() and
// moveDecimalSeparator() have no such guard.
//
// A model made from a value (every computed result is one) splits the value's digits only when
// they are first asked for, so a result that is never edited never pays for them. One model is
// therefore not for reading from two threads at once; a number input belongs to its engine's thread.
//
// A value owned by one number input. A C++ copy copies the digits; the platform's init(value:)
// with another model is EditableDecimal(other.value()), which keeps only the value's digits.
class ABACOR_EXPORT EditableDecimal {
public:
    using Digits = std::vector<std::int8_t>;

    // The keys of the keyed form.
    static constexpr std::string_view decimalNumberKey = "decimalNumber";
    static constexpr std::string_view signKey = "sign";

    // No digits, sign plus, value 0.
    EditableDecimal();
    // The digits and sign of the value's plain text; not-a-number gives no digits, sign plus and
    // the value not-a-number.
    explicit EditableDecimal(const Foundation::DecimalNumber& value);

    // The keyed form: "decimalNumber" (the decimal's own keyed form), then "sign" (0 plus, 1 minus).
    void encode(Foundation::Encoder& encoder) const;
    // The digits of the stored value with the stored sign; not-a-number reads as not-a-number
    // (no digits, sign plus). A missing key or one of the wrong type is the decoder's error; a sign
    // other than 0 or 1 is corrupted data. Both are thrown as a Foundation::DecodingError.
    static EditableDecimal decode(const Foundation::Decoder& decoder);

    // Neither not-a-number nor infinite (the decimal has no infinities).
    bool isValid() const { return !m_decimalNumber.isNaN(); }
    Swift::FloatingPointSign sign() const { return m_sign; }
    // The counts of digits still to be split are read from the value (the texts ask them of every
    // computed result).
    std::int64_t numberOfIntegerDigits() const
    {
        return m_digitsPending ? valueIntegerDigitCount() : static_cast<std::int64_t>(m_integerDigits.size());
    }
    std::int64_t numberOfFractionalDigits() const
    {
        // A value's text has as many fractional digits as its exponent is negative: its mantissa
        // has no trailing zeros there.
        if (m_digitsPending)
            return m_decimalNumber.isZero() || m_decimalNumber.exponent() >= 0 ? 0
                                                                               : -m_decimalNumber.exponent();
        return static_cast<std::int64_t>(m_fractionalDigits.size());
    }
    bool hasIntegerDigits() const { return numberOfIntegerDigits() > 0; }
    bool hasFractionalDigits() const { return numberOfFractionalDigits() > 0; }
    bool hasValue() const { return hasIntegerDigits() || hasFractionalDigits(); }
    const Foundation::DecimalNumber& value() const { return m_decimalNumber; }
    // The digits as they stand, for inspection.
    const Digits& integerDigits() const
    {
        splitPendingDigits();
        return m_integerDigits;
    }
    const Digits& fractionalDigits() const
    {
        splitPendingDigits();
        return m_fractionalDigits;
    }

    // To the fractional digits when there are any, else to the integer digits.
    void append(std::int64_t digit);
    void appendInteger(std::int64_t digit);
    void appendFractional(std::int64_t digit);
    // No zero in front of a number, no second zero after a leading zero; a leading zero is dropped
    // once a digit follows it.
    void insertInteger(std::int64_t digit, std::int64_t position);
    // Zeros are accepted anywhere.
    void insertFractional(std::int64_t digit, std::int64_t position);
    // The separator after the first n of all digits (n up to the total count).
    void moveDecimalSeparator(std::int64_t position);
    // The fractional digits join the integer digits.
    void removeDecimalSeparator();
    // The last fractional digit, or when there is none the last integer digit.
    void removeLastDigit();
    void removeLastIntegerDigit();
    void removeLastFractionalDigit();
    // Zeros left in front of the first non-zero integer digit are removed with it.
    void removeIntegerDigit(std::int64_t position);
    void removeFractionalDigit(std::int64_t position);
    // Flips the sign; without digits that is minus zero, value 0.
    void negate();
    // No digits, sign plus, value 0; also leaves not-a-number.
    void clear();

    // By value alone: 2.50 and 2.5 are equal.
    bool operator==(const EditableDecimal& other) const;
    bool operator<(const EditableDecimal& other) const;
    bool operator>(const EditableDecimal& other) const { return other < *this; }
    bool operator<=(const EditableDecimal& other) const { return !(other < *this); }
    bool operator>=(const EditableDecimal& other) const { return !(*this < other); }

private:
    static bool isDigit(std::int64_t digit) { return digit >= 0 && digit <= 9; }
    void merge();
    // Fills the digits from the value when they are still to be split.
    void splitPendingDigits() const
    {
        if (m_digitsPending)
            splitDigits();
    }
    void splitDigits() const;
    // The integer digits of the value's plain text: none below one.
    std::int64_t valueIntegerDigitCount() const;

    Foundation::DecimalNumber m_decimalNumber;
    mutable Digits m_integerDigits;
    mutable Digits m_fractionalDigits;
    mutable bool m_digitsPending = false;
    Swift::FloatingPointSign m_sign = Swift::FloatingPointSign::plus;
};

} // namespace Abacor
