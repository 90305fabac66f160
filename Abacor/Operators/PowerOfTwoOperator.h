/*
 * Declares the unary operator that raises two to its operand, with the traits that describe it.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// 2 to the power a, snapped, decimal from text.
class PowerOfTwoOperator final : public BasicOperator<PowerOfTwoOperator> {
public:
    // Registration uses this text for both archives and run-time lookup, so it has to stay unique
    // and unchanged.
    static constexpr std::string_view className = "QVCalculatorOperatorPowerOfTwo";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypePowerOfTwo; }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return true; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // The result depends on a alone; b and engineState are ignored.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
