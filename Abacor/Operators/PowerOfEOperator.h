/*
 * Declares the unary operator that raises a fixed base to its operand, with the traits that
 * describe it.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// 2.718281828459045 to the power a (that constant, not exp), snapped, decimal from text.
class PowerOfEOperator final : public BasicOperator<PowerOfEOperator> {
public:
    // Archives know the class by this text, so changing it would keep equations saved earlier from
    // being restored.
    static constexpr std::string_view className = "QVCalculatorOperatorPowerOfE";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypePowerOfE; }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return true; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // Neither b nor engineState is read, so both may be left empty.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
