/*
 * Declares the unary tangent operator, whose result depends on the engine state as well as on its
 * operand.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// The tangent of an angle in the state's angle mode.
class TanOperator final : public BasicOperator<TanOperator> {
public:
    // Both registries file the class under this text, so changing it would cut off saved
    // equations.
    static constexpr std::string_view className = "QVCalculatorOperatorTan";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeTan; }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return false; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // b is ignored, but engineState is read for the angle mode; a null state means radians.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
