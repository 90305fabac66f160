#pragma once

#include "FractionAbacor/Equation/Fixer/FractionEquationFixerResult.h"
#include "FractionAbacor/Equation/FractionEquation.h"

namespace Abacor {

// Completes an equation that ends in an operand and an operator by repeating that operand, so that
// "3 +" is solved as "3 + 3". Nothing else is repaired.
class FractionEquationFixer {
public:
    FractionEquationFixer() = default;

    // Appends, in place, an immutable copy of the operand before a last operator.
    FractionEquationFixerResult fix(FractionEquation& equation) const;
};

} // namespace Abacor
