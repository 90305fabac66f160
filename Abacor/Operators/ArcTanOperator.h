/*
 * Declares the arctangent as a unary operator; creation, copying, equality and archiving come from
 * BasicOperator.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// The arctangent, as an angle in the state's angle mode.
class ArcTanOperator final : public BasicOperator<ArcTanOperator> {
public:
    // Names the class in archives too, so a changed text would not match those already written.
    static constexpr std::string_view className = "QVCalculatorOperatorArcTan";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeArcTan; }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return false; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // The same a can give different numbers under different angle modes of engineState; b is
    // ignored.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
