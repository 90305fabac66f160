#pragma once

#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorType.h"

#include <cstdint>

namespace Abacor {

class QVCalculatorOperatorNumberInput;

// Carries out one key on a number input: clear, sign, digits, separator and backspace, with the
// cursor given as a character position in the number's text. Used by the number input alone.
class NumberInputTranslator {
public:
    static void enter(QVCalculatorOperatorType digit, std::int64_t maxDigitsVisible, std::int64_t insertAt,
        QVCalculatorOperatorNumberInput& numberInput);
    // Whether the number's digits fill the visible-digit budget, so that enter refuses a digit or
    // the separator.
    static bool isFull(const QVCalculatorOperatorNumberInput& numberInput, std::int64_t maxDigitsVisible);
};

} // namespace Abacor
