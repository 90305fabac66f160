/*
 * Declares a two-operand, repeatable operator at multiplicative precedence; performWith multiplies
 * in decimals and reports a missing operand as not-a-number.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// a x b, exact.
class MultiplicationOperator final : public BasicOperator<MultiplicationOperator> {
public:
    static constexpr std::string_view className = "QVCalculatorOperatorMultiplication";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeMultiplication; }
    bool isBinaryOperator() const override { return true; }
    bool isRepeatable() const override { return true; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::multiplicative;
    }
    // Callers may pass an empty b without a check of their own. engineState plays no part in the
    // product.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
