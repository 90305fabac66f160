/*
 * Checks an equation in one walk and gathers findings instead of stopping at the first. Both ends
 * are tested before the walk, which then looks at each item with its right neighbour, so three
 * operands in a row give two overlapping findings. A null item, or one that is neither operand nor
 * operator, is passed over in the walk but is reported at either end.
 */
#include "FractionAbacor/Equation/Validator/FractionEquationValidator.h"

#include "FractionAbacor/Model/FractionOperand.h"
#include "FractionAbacor/Model/FractionOperator.h"

#include <cstdint>

namespace Abacor {

namespace {

using ErrorType = FractionEquationValidatorError::ErrorType;
using Index = FractionEquationValidatorIndex;

const FractionOperandType* asOperand(const FractionEquation::Item& item)
{
    return dynamic_cast<const FractionOperandType*>(item.get());
}

bool isOperator(const FractionEquation::Item& item)
{
    return dynamic_cast<const FractionOperator*>(item.get()) != nullptr;
}

} // namespace

FractionEquationValidatorResult FractionEquationValidator::validate(FractionEquation& equation) const
{
    const auto& items = equation.components();
    std::vector<FractionEquationValidatorError> errors;
    // An empty equation is valid, and front() and back() below need at least one item.
    // shared_from_this() requires an equation owned by a shared_ptr, as create() makes it.
    if (items.empty())
        return FractionEquationValidatorResult(equation.shared_from_this(), std::move(errors));

    auto n = static_cast<std::int64_t>(items.size());
    // With a single operator, front and back are the same item, so both findings name index 0.
    if (!asOperand(items.front()))
        errors.emplace_back(ErrorType::invalidStartOfEquation, std::vector { Index(0) });
    if (!asOperand(items.back()))
        errors.emplace_back(ErrorType::invalidEndOfEquation, std::vector { Index(n - 1) });

    for (std::int64_t i = 0; i < n; ++i) {
        const auto& item = items[static_cast<std::size_t>(i)];
        // Null at the last item, so the pair checks never read past the end.
        const FractionEquation::Item* next = i + 1 < n ? &items[static_cast<std::size_t>(i + 1)] : nullptr;
        if (const FractionOperandType* found = asOperand(item)) {
            FractionOperand operand = found->unmutable();
            if (operand.denominator()) {
                // These two tests are independent: a zero denominator without a numerator gives
                // missingNumerator and then denominatorIsZero for the same index.
                if (!operand.numerator())
                    errors.emplace_back(ErrorType::missingNumerator, std::vector { Index(i) });
                if (operand.denominator()->isZero())
                    errors.emplace_back(ErrorType::denominatorIsZero, std::vector { Index(i) });
            } else if (operand.numerator()) {
                // An operand with neither part, such as a whole number, gets no finding here.
                errors.emplace_back(ErrorType::missingDenominator, std::vector { Index(i) });
            }
            if (next && asOperand(*next))
                errors.emplace_back(ErrorType::doubleOperand, std::vector { Index(i), Index(i + 1) });
        } else if (isOperator(item)) {
            if (next && isOperator(*next))
                errors.emplace_back(ErrorType::doubleOperator, std::vector { Index(i), Index(i + 1) });
        }
    }
    return FractionEquationValidatorResult(equation.shared_from_this(), std::move(errors));
}

} // namespace Abacor
