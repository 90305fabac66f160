/*
 * Extends the number at the end of the engine's equation by the digits of a second one, by typing
 * both again. One fixed formatter turns the two numbers into plain text, the texts are put end to
 * end, and each character of the result is sent as a key. Both texts are made before the first key
 * goes out, so a number that cannot be written leaves the engine as it was.
 */
#include "TextToEquation/Parser/InputToEquationHelper.h"

#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "TextToEquation/TextToEquationLog.h"

namespace Abacor {

using Foundation::NumberFormatter;

namespace {

NumberFormatter plainWriter()
{
    NumberFormatter formatter;
    // A fixed locale: ASCII digits and "-" in every current locale.
    formatter.setLocale(Foundation::Locale("en_US"));
    formatter.setNumberStyle(NumberFormatter::Style::decimal);
    // The platform's limit of 20 integer digits would drop the leading digits of a longer number
    // (123456789012345678901 -> 23456789012345678901): every integer digit is written, and the
    // 20 significant digits bound the text.
    formatter.setMaximumIntegerDigits(999);
    formatter.setMaximumFractionDigits(20);
    formatter.setMaximumSignificantDigits(20);
    // A grouping comma has no key in appendOperand, so the text is kept to digits, sign and point.
    formatter.setUsesGroupingSeparator(false);
    formatter.setGroupingSeparator("");
    formatter.setDecimalSeparator(".");
    formatter.setMinusSign("-");
    formatter.setNotANumberSymbol("");
    formatter.setRoundingMode(NumberFormatter::RoundingMode::halfEven);
    return formatter;
}

std::string describe(const EquationItem& item)
{
    if (const Operand* operand = item.operandContract())
        return operand->number().description();
    return item.equationDisplayText();
}

} // namespace

InputToEquationHelper::InputToEquationHelper(std::shared_ptr<Log> logger)
    : m_logger(std::move(logger))
    , m_numberFormatter(plainWriter())
{ }

void InputToEquationHelper::appendOperand(const Operand& operand, QVAbacor& abacor)
{
    const auto& state = abacor.engineState();
    std::shared_ptr<QVCalculatorEquation> equation = state ? state->currentEquation() : nullptr;
    if (!equation || equation->items().empty())
        return;
    std::shared_ptr<EquationItem> last = equation->topItem();
    const Operand* lastOperand = last ? last->operandContract() : nullptr;
    if (!lastOperand || operand.isNotANumber())
        return;
    TextToEquationLog::write(m_logger, TextToEquationLog::Level::debug, [&] {
        return "Appending " + describe(operand) + " to " + describe(*last)
            + " for equation: " + equation->getStringRepresentation(false);
    });
    // With 12 in the engine and 3.4 as operand the texts are "12" and "3.4", joined to "123.4" and
    // sent as the keys 1, 2, 3, dot, 4.
    auto lastText = m_numberFormatter.string(lastOperand->number().description());
    auto operandText = m_numberFormatter.string(operand.number().description());
    if (!lastText || !operandText)
        return;
    std::string joined = *lastText + *operandText;
    // The joined text already holds the last number, so that number has to go first: without the
    // clear, 5 followed by 53 would be typed as 553.
    abacor.performOperatorType(QVCalculatorOperatorTypeDigitClear, m_maxDigitsVisible);
    for (char character : joined) {
        if (character == '-')
            abacor.performOperatorType(QVCalculatorOperatorTypeDigitNegative, m_maxDigitsVisible);
        else if (character >= '0' && character <= '9')
            abacor.performOperatorType(
                static_cast<QVCalculatorOperatorType>(QVCalculatorOperatorTypeDigitZero + (character - '0')),
                m_maxDigitsVisible);
        else if (character == '.')
            abacor.performOperatorType(QVCalculatorOperatorTypeDigitDot, m_maxDigitsVisible);
    }
}

} // namespace Abacor
