/*
 * Declares the binary subtraction operator, which shares its exact decimal path with the other
 * trapped operations.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// a - b, exact.
class SubtractionOperator final : public BasicOperator<SubtractionOperator> {
public:
    // Archived equations find the class through this text, so it has to stay the same.
    static constexpr std::string_view className = "QVCalculatorOperatorSubtraction";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeSubtraction; }
    bool isBinaryOperator() const override { return true; }
    bool isRepeatable() const override { return true; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::additive;
    }
    // The order matters: a is the left operand and b is taken from it. An empty b gives
    // not-a-number.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
