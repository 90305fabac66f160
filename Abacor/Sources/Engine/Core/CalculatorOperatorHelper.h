#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

#include <array>
#include <cstdint>

namespace Abacor {

class QVCalculatorOperatorNumberInput;

// Cuts numbers in two: how an operator typed inside a number splits it, and the truncation that
// goes with it. No state; never raises.
class ABACOR_EXPORT CalculatorOperatorHelper {
public:
    CalculatorOperatorHelper() = delete;

    // The number cut to `places` decimal places towards zero (2.75 and -2.75 to 1 place give 2.7
    // and -2.7). The places are taken as a 16-bit value, as the platform's rounding scale is.
    static Foundation::DecimalNumber roundWithNumber(
        const Foundation::DecimalNumber& number, std::int64_t places);
    // The number cut to `places`, and what the cut left over: 7.25 with 1 gives 7.2 and 0.05.
    static std::array<Foundation::DecimalNumber, 2> splitWithNumber(
        const Foundation::DecimalNumber& number, std::int64_t places);
    // The numbers before and after a position in the number's text as typed, grouping separators
    // left out (the minus sign and the separator count; an integer part that shows as a lone "0"
    // counts as that one character). The part before keeps the sign, the part after has none and
    // reads as the digits that follow the position: 12.345 at 2 gives 12 and 0.345, at 3 (after the
    // separator) 12 and 345, at 4 12.3 and 45; 1234 at 2 gives 12 and 34; -1234 at 3 gives -12 and
    // 34; 0.5 at 1 gives 0 and 0.5. A position past the end gives the number and 0.
    static std::array<Foundation::DecimalNumber, 2> splitWithOperand(
        const QVCalculatorOperatorNumberInput& operand, std::int64_t position);
};

} // namespace Abacor
