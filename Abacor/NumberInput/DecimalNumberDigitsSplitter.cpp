/*
 * Splits a decimal into digit lists by way of its text: not-a-number and zero are answered first,
 * then the description is cut at the point and each side is turned into digits.
 */
#include "Abacor/NumberInput/DecimalNumberDigitsSplitter.h"

#include <string>
#include <string_view>

namespace Abacor {

namespace {

// Each character that is a decimal digit becomes one digit; others are skipped.
DecimalNumberDigitsSplitter::Digits digitsOf(std::string_view text)
{
    DecimalNumberDigitsSplitter::Digits digits;
    digits.reserve(text.size());
    for (char character : text) {
        if (character >= '0' && character <= '9')
            digits.push_back(static_cast<std::int8_t>(character - '0'));
    }
    return digits;
}

} // namespace

std::optional<DecimalNumberDigitsSplitter::Result> DecimalNumberDigitsSplitter::split(
    const Foundation::DecimalNumber& number)
{
    if (number.isNaN())
        return std::nullopt;
    // Zero keeps its sign although it has no digits.
    if (number.isZero())
        return Result { {}, {},
            number.isSignMinus() ? Swift::FloatingPointSign::minus : Swift::FloatingPointSign::plus };

    std::string text = number.description();
    if (text.empty())
        return std::nullopt;
    auto sign = text.front() == '-' ? Swift::FloatingPointSign::minus : Swift::FloatingPointSign::plus;
    std::erase(text, '-');

    // A view into text, which must stay unchanged from here on.
    std::string_view plain(text);
    auto separator = plain.find('.');
    // Without a point, separator is npos and this takes the whole text.
    std::string_view integerPart = plain.substr(0, separator);
    std::string_view fractionalPart
        = separator == std::string_view::npos ? std::string_view() : plain.substr(separator + 1);

    Result result { {}, {}, sign };
    // Only a lone "0" is dropped; fractional zeros stay, so 0.05 gives no integer digits and 0 5.
    if (!integerPart.empty() && integerPart != "0")
        result.integerDigits = digitsOf(integerPart);
    if (!fractionalPart.empty())
        result.fractionalDigits = digitsOf(fractionalPart);
    return result;
}

} // namespace Abacor
