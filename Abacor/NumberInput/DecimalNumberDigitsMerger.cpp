#include "Abacor/NumberInput/DecimalNumberDigitsMerger.h"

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

} // namespace

Foundation::DecimalNumber DecimalNumberDigitsMerger::merge(
    const Digits& integerDigits, const Digits& fractionalDigits, Swift::FloatingPointSign sign)
{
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
