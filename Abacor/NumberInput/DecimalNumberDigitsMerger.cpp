#include "Abacor/NumberInput/DecimalNumberDigitsMerger.h"

#include <optional>
#include <string>

namespace Abacor {

namespace {

void appendDigits(std::string& text, const DecimalNumberDigitsMerger::Digits& digits)
{
    for (auto digit : digits) {
        if (digit >= 0 && digit <= 9)
            text += static_cast<char>('0' + digit);
        else
            text += std::to_string(digit);
    }
}

// The value of digit lists that fit the mantissa, each digit 0 to 9; none otherwise.
std::optional<Foundation::DecimalNumber> exactMerge(const DecimalNumberDigitsMerger::Digits& integerDigits,
    const DecimalNumberDigitsMerger::Digits& fractionalDigits, Swift::FloatingPointSign sign)
{
    if (integerDigits.size() + fractionalDigits.size() > Foundation::DecimalNumber::maximumDigits)
        return std::nullopt;
    Foundation::UInt128 mantissa = 0;
    for (const auto* digits : { &integerDigits, &fractionalDigits }) {
        for (auto digit : *digits) {
            if (digit < 0 || digit > 9)
                return std::nullopt;
            mantissa = mantissa * 10 + static_cast<unsigned>(digit);
        }
    }
    return Foundation::DecimalNumber(
        mantissa, -static_cast<int>(fractionalDigits.size()), sign == Swift::FloatingPointSign::minus);
}

} // namespace

Foundation::DecimalNumber DecimalNumberDigitsMerger::merge(
    const Digits& integerDigits, const Digits& fractionalDigits, Swift::FloatingPointSign sign)
{
    // What the reader does with a text of at most 38 digits: the digits are the mantissa, the
    // fractional ones the negative exponent, rounded nowhere.
    if (auto exact = exactMerge(integerDigits, fractionalDigits, sign))
        return *exact;
    std::string text;
    text.reserve(integerDigits.size() + fractionalDigits.size() + 3);
    if (sign == Swift::FloatingPointSign::minus)
        text += '-';
    if (integerDigits.empty())
        text += '0';
    else
        appendDigits(text, integerDigits);
    if (!fractionalDigits.empty()) {
        text += '.';
        appendDigits(text, fractionalDigits);
    }
    // Read as in en_US, whose separator is ".".
    return Foundation::DecimalNumber::parse(text, ".");
}

} // namespace Abacor
