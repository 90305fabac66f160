/*
 * Writes operands and whole equations as plain text for reading, with fractions set in superscript
 * and subscript digits around a fraction slash. An equation's text is built by walking its
 * components in order and joining the text of each operand and operator; the complete text adds
 * the result after an equals sign.
 */
#include "FractionAbacor/Text/FractionTextHelper.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "FractionAbacor/Model/FractionOperand.h"
#include "FractionAbacor/Model/FractionOperator.h"

#include <array>
#include <string_view>

namespace Abacor {

namespace {

// Indexed by digit value, so the order must stay 0 to 9. A table is used because the superscripts
// 1, 2 and 3 do not lie in one code range with the others.
constexpr std::array<std::string_view, 10> superscriptDigits { "\u2070", "\u00B9", "\u00B2", "\u00B3",
    "\u2074", "\u2075", "\u2076", "\u2077", "\u2078", "\u2079" };
constexpr std::array<std::string_view, 10> subscriptDigits { "\u2080", "\u2081", "\u2082", "\u2083", "\u2084",
    "\u2085", "\u2086", "\u2087", "\u2088", "\u2089" };
constexpr std::string_view fractionSlash = "\u2044";

std::string mappedDigits(
    const Foundation::DecimalNumber& number, const std::array<std::string_view, 10>& digits)
{
    std::string text;
    for (char character : number.description()) {
        // Only digits have a small form; other characters of the number's text are dropped.
        if (character >= '0' && character <= '9')
            text += digits[static_cast<std::size_t>(character - '0')];
    }
    return text;
}

} // namespace

std::string FractionTextHelper::numeratorValue(const Foundation::DecimalNumber& number) const
{
    return mappedDigits(number, superscriptDigits);
}

std::string FractionTextHelper::denominatorValue(const Foundation::DecimalNumber& number) const
{
    return mappedDigits(number, subscriptDigits);
}

std::string FractionTextHelper::text(const FractionOperandType& operand) const
{
    // Takes one value copy so that all parts come from the same state of a mutable operand.
    FractionOperand parts = operand.unmutable();
    std::string whole;
    std::string separator;
    if (auto integer = parts.integer()) {
        // With a whole part the sign goes onto that number, and a space keeps it apart from the
        // numerator: negative 1 1/2 gives "-1 ¹⁄₂". Without one, a bare "-" stands directly before
        // the fraction: "-¹⁄₂".
        whole = (parts.isNegative() ? negativeValue(*integer) : *integer).description();
        separator.assign(1, ' ');
    } else if (parts.isNegative()) {
        whole = "-";
    }

    // An operand with no parts reads "0", or "-" when only its sign is set.
    if (!parts.numerator() && !parts.denominator())
        return whole.empty() ? std::string("0") : whole;

    // A missing half of the fraction is shown as "-", so a lone numerator 1 gives "¹⁄-".
    std::string numerator = parts.numerator() ? numeratorValue(*parts.numerator()) : std::string("-");
    std::string denominator = parts.denominator() ? denominatorValue(*parts.denominator()) : std::string("-");
    return whole + separator + numerator + std::string(fractionSlash) + denominator;
}

std::string FractionTextHelper::text(const FractionEquation& equation) const
{
    std::string text;
    for (const auto& item : equation.components()) {
        // Casting to the base type catches both operand forms. The call needs this-> because the
        // local string named text hides the method. Items that are neither operand nor operator
        // add nothing.
        if (auto* operand = dynamic_cast<const FractionOperandType*>(item.get()))
            text += this->text(*operand);
        else if (auto* fractionOperator = dynamic_cast<const FractionOperator*>(item.get()))
            text.append(" ").append(fractionOperator->operatorInput().rawValue()).append(" ");
    }
    return text;
}

std::string FractionTextHelper::copyCompleteText(
    const FractionEquation& equation, const FractionOperandType& result) const
{
    // For 1 1/2 plus 1/2 and a result holding the whole part 2, this gives "1 ¹⁄₂ + ¹⁄₂ = 2".
    return text(equation) + " = " + text(result);
}

} // namespace Abacor
