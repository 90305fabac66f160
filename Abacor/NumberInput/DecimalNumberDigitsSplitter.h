#pragma once

#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "Platform/Swift/FloatingPointSign.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Abacor {

// Turns a decimal value back into digit lists: those of its plain text.
class DecimalNumberDigitsSplitter {
public:
    using Digits = std::vector<std::int8_t>;

    struct Result {
        Digits integerDigits;
        Digits fractionalDigits;
        Swift::FloatingPointSign sign;
    };

    // None for not-a-number. Zero gives no digits. Otherwise the digits of the plain text
    // ("-12.25" gives 1 2, 2 5 and minus); an integer part "0" gives no integer digits, so 0.5 is
    // no integer digits and the fractional digit 5.
    static std::optional<Result> split(const Foundation::DecimalNumber& number);
};

} // namespace Abacor
