#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// 10 to the power a, snapped, decimal from text. pow, not exp10: glibc's exp10 is a few
// ulps off for whole exponents (10^3 would read 1000.0000000000001).
class PowerOfTenOperator final : public BasicOperator<PowerOfTenOperator> {
public:
    static constexpr std::string_view className = "QVCalculatorOperatorPowerOfTen";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypePowerOfTen; }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return true; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
