/*
 * Declares the cube as a one-operand operator that, unlike the logarithms, reports itself
 * repeatable; performWith does the work in two decimal multiplications.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// (a x a) x a, exact.
class CubicOperator final : public BasicOperator<CubicOperator> {
public:
    static constexpr std::string_view className = "QVCalculatorOperatorCubic";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeCubic; }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return true; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // Needs a alone; for 3 the steps are 9 and then 27, and a square that fails ends the
    // calculation.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
