/*
 * Declares the reciprocal as a one-operand operator: the dividend is fixed at one inside
 * performWith, so it ranks as unary although it divides.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// 1 / a, exact; the reciprocal of 0 gives not-a-number.
class MultiplicativeInverseOperator final : public BasicOperator<MultiplicativeInverseOperator> {
public:
    static constexpr std::string_view className = "QVCalculatorOperatorMultiplicativeInverse";

    QVCalculatorOperatorType operatorType() const override
    {
        return QVCalculatorOperatorTypeMultiplicativeInverse;
    }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return false; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // For 4 the result is 0.25. b and engineState are ignored, so a caller can leave b empty.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
