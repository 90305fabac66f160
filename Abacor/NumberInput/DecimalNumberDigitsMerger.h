#pragma once

#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "Platform/Swift/FloatingPointSign.h"

#include <cstdint>
#include <vector>

namespace Abacor {

// Turns digit lists into the decimal value they spell.
class DecimalNumberDigitsMerger {
public:
    using Digits = std::vector<std::int8_t>;

    // The text "-" (for minus), the integer digits ("0" when there are none), then "." and the
    // fractional digits when there are any, read with the locale "en_US". A text the reader
    // refuses (a value beyond the decimal's range) gives not-a-number. No digits with minus is
    // "-0", which is zero. Up to 38 digits the value is made from them directly (the reader makes
    // the same exact value from the text); longer lists are read as the text.
    static Foundation::DecimalNumber merge(
        const Digits& integerDigits, const Digits& fractionalDigits, Swift::FloatingPointSign sign);
};

} // namespace Abacor
