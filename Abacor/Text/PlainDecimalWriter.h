#pragma once

#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "Platform/Foundation/Text/NumberFormatter.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Abacor {

// A decimal's mantissa digits (DecimalNumber::mantissaDigits), written once for the several texts
// and measurements of one number.
struct MantissaDigits {
    explicit MantissaDigits(const Foundation::DecimalNumber& number)
        : count(number.mantissaDigits(digits))
    { }
    char digits[Foundation::DecimalNumber::maximumDigits];
    int count;
};

// Writes the common decimal texts straight from a decimal's mantissa and exponent, the way a
// decimal-style number formatter of the same locale and separators writes them: ASCII digits, the
// locale's grouping sizes, the minus sign's place, half-to-even rounding between a minimum and a
// maximum of fraction digits, no exponent.
//
// The layout is learned from the formatter itself (a few probe texts) and then checked against it
// on a set of numbers; a locale whose texts it does not reproduce (other digits, signs or grouping
// it cannot tell) gets no writer, and its texts stay with the formatter. A number that rounds to
// zero with its minus sign is left to the formatter too (`write` gives none).
class PlainDecimalWriter {
public:
    // The layout of `formatter` (decimal style, any fraction digits: it is probed with its own
    // settings changed on a copy). None when the writer cannot reproduce its texts.
    static std::optional<PlainDecimalWriter> learn(const Foundation::NumberFormatter& formatter);

    // The text the formatter would give with these fraction digits (minimum at most maximum, both
    // at least zero). None for not-a-number and for a negative number that rounds to zero.
    std::optional<std::string> write(const Foundation::DecimalNumber& number,
        std::int64_t minimumFractionDigits, std::int64_t maximumFractionDigits) const;
    // The same, with the number's digits written already.
    std::optional<std::string> write(const Foundation::DecimalNumber& number, const MantissaDigits& digits,
        std::int64_t minimumFractionDigits, std::int64_t maximumFractionDigits) const;
    // The same over `text` (its room is reused); false, with `text` as it was, for none.
    bool write(const Foundation::DecimalNumber& number, const MantissaDigits& digits,
        std::int64_t minimumFractionDigits, std::int64_t maximumFractionDigits, std::string& text) const;

private:
    PlainDecimalWriter() = default;

    std::string m_decimalSeparator;
    std::string m_groupingSeparator; // empty: no grouping
    std::string m_minusPrefix;
    std::string m_minusSuffix;
    int m_primaryGrouping = 0; // digits in the last group; 0: no grouping
    int m_secondaryGrouping = 0; // digits in each group before it
    int m_minimumGrouping = 1; // integer digits beyond the last group before any separator shows
};

} // namespace Abacor
