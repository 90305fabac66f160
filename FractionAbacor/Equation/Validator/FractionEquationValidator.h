#pragma once

#include "FractionAbacor/Equation/FractionEquation.h"
#include "FractionAbacor/Equation/Validator/FractionEquationValidatorResult.h"

namespace Abacor {

// Lists what is wrong with an equation before it is solved: a start or end that is not an
// operand, fraction parts missing or a zero denominator, and two operators or two operands in a
// row. Whole parts and signs are not checked.
class FractionEquationValidator {
public:
    FractionEquationValidator() = default;

    // Reads the equation, never changes it. Findings come in this order: invalid start, invalid end,
    // then each position from the first: its operand findings, then a double operand or operator
    // with the item after it.
    FractionEquationValidatorResult validate(FractionEquation& equation) const;
};

} // namespace Abacor
