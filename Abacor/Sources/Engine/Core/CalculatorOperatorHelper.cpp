/*
 * Splits a number in two, either by value at a decimal place or by the digits as typed at a text
 * position. The value split truncates towards zero and subtracts to get the rest. The text split
 * never does arithmetic: it slices the integer and fractional digits of the editable number and
 * parses each slice as a new number, so the right part can start afresh as a whole number.
 */
#include "Abacor/Sources/Engine/Core/CalculatorOperatorHelper.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Platform/Foundation/Decimal/DecimalNumberHandler.h"

#include <algorithm>
#include <string>

namespace Abacor {

using Foundation::DecimalNumber;

namespace {

// Nothing raises: a failure gives not-a-number, a lost digit the rounded value.
Foundation::DecimalNumberHandler quiet(Foundation::RoundingMode mode, short scale)
{
    return Foundation::DecimalNumberHandler(mode, scale, false, false, false, false);
}

// The digits in [from, to), stopping at the end of the list; an empty range gives an empty text,
// which numberOf accepts for either part.
std::string digitText(const EditableDecimal::Digits& digits, std::size_t from, std::size_t to)
{
    std::string text;
    for (std::size_t index = from; index < to && index < digits.size(); ++index)
        text += static_cast<char>('0' + digits[index]);
    return text;
}

DecimalNumber numberOf(const std::string& integerDigits, const std::string& fractionalDigits, bool negative)
{
    std::string text = integerDigits.empty() ? "0" : integerDigits;
    if (!fractionalDigits.empty())
        text += "." + fractionalDigits;
    DecimalNumber number(std::string_view { text });
    // Zero is left unsigned: -0.5 split right after its "0" has 0 on the left.
    if (negative && !number.isZero())
        number = negativeValue(number);
    return number;
}

} // namespace

DecimalNumber CalculatorOperatorHelper::roundWithNumber(const DecimalNumber& number, std::int64_t places)
{
    // The double cast keeps the low 16 bits and reads them as signed, so 65535 becomes -1.
    auto scale = static_cast<short>(static_cast<std::uint16_t>(places));
    // Towards zero: down for positive numbers, up for negative ones.
    auto mode = number.isSignMinus() ? Foundation::RoundingMode::up : Foundation::RoundingMode::down;
    return number.rounding(quiet(mode, scale));
}

std::array<DecimalNumber, 2> CalculatorOperatorHelper::splitWithNumber(
    const DecimalNumber& number, std::int64_t places)
{
    DecimalNumber cut = roundWithNumber(number, places);
    // The subtraction has no scale limit, so the rest keeps the digits that were cut, and the
    // number's sign: -7.25 with 1 gives -7.2 and -0.05.
    return { cut,
        number.subtracting(cut, quiet(Foundation::RoundingMode::plain, Foundation::DecimalNoScale)) };
}

std::array<DecimalNumber, 2> CalculatorOperatorHelper::splitWithOperand(
    const QVCalculatorOperatorNumberInput& operand, std::int64_t position)
{
    if (operand.isNotANumber())
        return { operand.number(), DecimalNumber::zero() };
    const EditableDecimal& model = operand.editableNumber();
    const auto& integers = model.integerDigits();
    const auto& fractions = model.fractionalDigits();
    const bool negative = operand.isNegative();
    // Positions in the magnitude's text: the integer part (a lone "0" without integer digits), the
    // separator, the fractional digits.
    const std::int64_t at = std::max<std::int64_t>(position - (negative ? 1 : 0), 0);
    const auto integerCount = static_cast<std::int64_t>(integers.size());
    const std::int64_t shownInteger = integerCount > 0 ? integerCount : 1;

    // A position right before the separator belongs here, so the right part keeps its fraction:
    // 12.345 at 2 leaves 0.345.
    if (at <= shownInteger) {
        // Without integer digits the shown "0" has nothing to slice, so the cut stays 0 on either
        // side of it.
        auto cut = static_cast<std::size_t>(integerCount > 0 ? at : 0);
        return { numberOf(digitText(integers, 0, cut), {}, negative),
            numberOf(digitText(integers, cut, integers.size()), digitText(fractions, 0, fractions.size()),
                false) };
    }
    if (!operand.hasDecimalPart())
        return { operand.number(), DecimalNumber::zero() };
    // After the separator: the fractional digits before the position stay on the left, the rest
    // become the digits of a whole number.
    auto cut = static_cast<std::size_t>(std::min<std::int64_t>(at - shownInteger - 1, fractions.size()));
    return { numberOf(digitText(integers, 0, integers.size()), digitText(fractions, 0, cut), negative),
        numberOf(digitText(fractions, cut, fractions.size()), {}, false) };
}

} // namespace Abacor
