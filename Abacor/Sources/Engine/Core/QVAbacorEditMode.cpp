// The keys that act at a cursor inside the equation: the edit arrows, "=", operators, digits and
// constants in edit mode, backspace and C. The engine does not enter edit mode yet, and these keys
// change nothing; the key dispatch already routes them here.
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Platform/Foundation/StringFunctions.h"

namespace Abacor {

void QVAbacor::editLeftPressed()
{ }

void QVAbacor::editRightPressed()
{ }

void QVAbacor::handleResultPressedInEditMode()
{ }

void QVAbacor::addOperatorInEditMode(QVCalculatorOperatorType)
{ }

void QVAbacor::handleConstantOperatorInEditMode(QVCalculatorOperatorType)
{ }

void QVAbacor::insertDigitInEditMode(
    QVCalculatorOperatorType, std::int64_t, const std::shared_ptr<QVCalculatorOperatorNumberInput>&)
{ }

void QVAbacor::handleBackspaceOperatorWithMaxDigitsVisible(std::int64_t)
{ }

void QVAbacor::handleDigitClearWithMaxDigitsVisible(std::int64_t)
{ }

std::int64_t QVAbacor::cursorOffset() const
{
    auto last = equation()->topItem();
    return last ? static_cast<std::int64_t>(Foundation::characterCount(last->equationDisplayText())) : 0;
}

} // namespace Abacor
