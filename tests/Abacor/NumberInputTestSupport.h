#pragma once

#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"

#include <string>
#include <string_view>
#include <vector>

namespace NumberInputTesting {

// One key with its cursor position (-1: at the end).
struct Key {
    Abacor::QVCalculatorOperatorType type;
    std::int64_t at = -1;
};

// Keys typed at the end: digits, "." separator, "<" backspace, "~" sign, "C" clear, "T" 000,
// "D" 00.
inline std::vector<Key> typed(std::string_view keys)
{
    std::vector<Key> result;
    for (char key : keys) {
        switch (key) {
        case '.':
            result.push_back({ Abacor::QVCalculatorOperatorTypeDigitDot });
            break;
        case '<':
            result.push_back({ Abacor::QVCalculatorOperatorTypeBackspace });
            break;
        case '~':
            result.push_back({ Abacor::QVCalculatorOperatorTypeDigitNegative });
            break;
        case 'C':
            result.push_back({ Abacor::QVCalculatorOperatorTypeDigitClear });
            break;
        case 'T':
            result.push_back({ Abacor::QVCalculatorOperatorTypeTripleZero });
            break;
        case 'D':
            result.push_back({ Abacor::QVCalculatorOperatorTypeDoubleZero });
            break;
        default:
            result.push_back({ static_cast<Abacor::QVCalculatorOperatorType>(
                Abacor::QVCalculatorOperatorTypeDigitZero + (key - '0')) });
        }
    }
    return result;
}

inline void enter(Abacor::QVCalculatorOperatorNumberInput& input, const std::vector<Key>& keys,
    std::int64_t maxDigitsVisible = 9)
{
    for (const auto& key : keys)
        input.enterWithDigit(key.type, maxDigitsVisible, key.at);
}

// "-12|5 E": the sign, the integer digits, a bar, the fractional digits, and E when the separator
// is entered.
inline std::string state(const Abacor::QVCalculatorOperatorNumberInput& input)
{
    const auto& model = input.editableNumber();
    std::string text = input.isNegative() ? "-" : "";
    for (auto digit : model.integerDigits())
        text += std::to_string(digit);
    text += '|';
    for (auto digit : model.fractionalDigits())
        text += std::to_string(digit);
    if (input.decimalSeparatorEntered())
        text += " E";
    return text;
}

} // namespace NumberInputTesting
