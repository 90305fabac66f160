/*
 * Picks the texts of a result by mode: the stored parts, one improper fraction, or one decimal
 * text. Only the decimal path uses m_formatter, and it sets up the separators and digit limits
 * just before each use, so those of an earlier call do not linger. Apart from this, format joins
 * debug texts of an equation's items.
 */
#include "FractionAbacor/Equation/Formatter/FractionResultFormatter.h"

#include "FractionAbacor/Model/FractionOperand.h"

namespace Abacor {

namespace {

// An absent part stays absent instead of becoming "0" or an empty text.
std::optional<std::string> text(const std::optional<Foundation::DecimalNumber>& part)
{
    if (!part)
        return std::nullopt;
    return part->description();
}

} // namespace

FormattedFractionResult FractionResultFormatter::formatResult(
    const FractionResultFormatConfiguration& configuration)
{
    const auto& result = configuration.result();
    if (!result)
        return FormattedFractionResult::decimal("0");
    const FractionOperand& operand = result->result();
    switch (configuration.resultMode()) {
    case FractionResultMode::mixed:
        return FormattedFractionResult::fraction(
            text(operand.integer()), text(operand.numerator()), text(operand.denominator()));
    // The integer part is folded into the numerator, so 1 1/2 gives no integer text, then 3 and 2.
    case FractionResultMode::improper: {
        Fraction value = operand.fractionValue();
        return FormattedFractionResult::fraction(
            std::nullopt, value.numerator().description(), value.denominator().description());
    }
    case FractionResultMode::rational:
        configureFormatter(configuration);
        return FormattedFractionResult::decimal(
            m_formatter.string(operand.numberValue().description()).value_or(""));
    }
    return FormattedFractionResult::decimal("0");
}

void FractionResultFormatter::configureFormatter(const FractionResultFormatConfiguration& configuration)
{
    m_formatter.setDecimalSeparator(configuration.decimalSeparator());
    m_formatter.setGroupingSeparator(configuration.groupingSeparator());
    // With decimals forced and a maximum of 4, both limits are 4 and one half gets 5000 after the
    // separator; otherwise the minimum is 0 and the padding zeros are left off.
    m_formatter.setMinimumFractionDigits(configuration.minimumDecimalDigits());
    m_formatter.setMaximumFractionDigits(configuration.maximumDecimalDigits());
}

std::string FractionResultFormatter::format(const FractionEquation& equation) const
{
    std::string text;
    for (const auto& item : equation.components()) {
        // Null items are skipped here, whereas EquationFormatter gives up on them.
        if (item)
            text += item->debugDescription();
    }
    return text;
}

} // namespace Abacor
