#include "Abacor/NumberInput/DecimalNumberDigitsMerger.h"

#include "Platform/Foundation/Locale.h"

#include <string>

namespace Abacor {

namespace {

const Foundation::Locale& readingLocale()
{
    static const Foundation::Locale locale("en_US");
    return locale;
}

void appendDigits(std::string& text, const DecimalNumberDigitsMerger::Digits& digits)
{
    for (auto digit : digits)
        text += std::to_string(digit);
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
    return Foundation::DecimalNumber(text, readingLocale());
}

} // namespace Abacor
