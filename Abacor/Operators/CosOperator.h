/*
 * Describes the cosine as a single-operand item of unary precedence; its calculation takes the
 * angle mode from the engine state it is handed, not from a field of its own.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// The cosine of an angle in the state's angle mode.
class CosOperator final : public BasicOperator<CosOperator> {
public:
    static constexpr std::string_view className = "QVCalculatorOperatorCos";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeCos; }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return false; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // Here engineState carries the degree or radian choice, which the logarithms and hyperbolic
    // functions have no use for.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
