// Backspace and the C key, at the cursor in edit mode and at the end of the equation otherwise.
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"

namespace Abacor {

void QVAbacor::handleBackspaceOperatorWithMaxDigitsVisible(std::int64_t)
{ }
void QVAbacor::handleDigitClearWithMaxDigitsVisible(std::int64_t)
{ }
void QVAbacor::handleBackspaceAfterOpeningParenthesis(std::int64_t)
{ }
void QVAbacor::removeOperatorAt(std::int64_t, std::int64_t)
{ }
void QVAbacor::performBackspaceOnOperand(
    const std::shared_ptr<QVCalculatorOperatorNumberInput>&, std::int64_t, std::int64_t, bool)
{ }
void QVAbacor::removeDigitInNumber(
    const std::shared_ptr<QVCalculatorOperatorNumberInput>&, std::int64_t, std::int64_t)
{ }
void QVAbacor::removeNonNumberOperatorAt(std::int64_t)
{ }
std::shared_ptr<QVCalculatorOperatorNumberInput> QVAbacor::joinedNumberOperator(
    const QVCalculatorOperatorNumberInput&, const QVCalculatorOperatorNumberInput&)
{
    return nullptr;
}

} // namespace Abacor
