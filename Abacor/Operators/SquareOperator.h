/*
 * Declares the unary squaring operator, whose one operand serves as both factors.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// a x a, exact.
class SquareOperator final : public BasicOperator<SquareOperator> {
public:
    // Saved equations refer to the class by this text, so renaming it would break restoring them.
    static constexpr std::string_view className = "QVCalculatorOperatorSquare";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeSquare; }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return true; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // Passing b has no effect, and a null engineState is fine, since neither is read.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
