/*
 * Builds the debug text of a digit key from its number.
 */
#include "FractionAbacor/Model/FractionEquationComposerOperandDigitInput.h"

namespace Abacor {

std::string debugDescription(FractionEquationComposerOperandDigitInput digit)
{
    return "Digit input: " + std::to_string(Swift::rawValue(digit));
}

} // namespace Abacor
