/*
 * Tests the last two items by runtime type and appends a copy of the operand's parts when they are
 * an operand followed by an operator; any other ending gets nothing appended.
 */
#include "FractionAbacor/Equation/Fixer/FractionEquationFixer.h"

#include "FractionAbacor/Model/FractionOperand.h"
#include "FractionAbacor/Model/FractionOperator.h"

namespace Abacor {

FractionEquationFixerResult FractionEquationFixer::fix(FractionEquation& equation) const
{
    auto& items = equation.mutableComponents();
    // Guards the unsigned size() - 2 below, which would wrap with fewer than two items.
    if (items.size() < 2)
        return { false };
    if (!dynamic_cast<const FractionOperator*>(items.back().get()))
        return { false };
    auto* operand = dynamic_cast<const FractionOperandType*>(items[items.size() - 2].get());
    if (!operand)
        return { false };
    // A copy: the operand under edit must not change the repeated one.
    items.push_back(std::make_shared<FractionOperand>(
        operand->integer(), operand->numerator(), operand->denominator(), operand->isNegative()));
    return { true };
}

} // namespace Abacor
