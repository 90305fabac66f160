#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// a!: 0! and 1! are 1; a whole a from 2 to 102 by exact products; any other a in (0, 103) by
// the gamma function (tgamma(a + 1), six decimals); negative numbers, 103 and more, and
// not-a-number give not-a-number.
class FactorialOperator final : public BasicOperator<FactorialOperator> {
public:
    static constexpr std::string_view className = "QVCalculatorOperatorFactorial";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeFactorial; }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return false; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
