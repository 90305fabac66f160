/*
 * Declares the natural logarithm as a one-operand operator of unary precedence that reports itself
 * as not repeatable; the source file computes and registers it.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// The natural logarithm, snapped, decimal from text; 0 and negative numbers give
// not-a-number.
class NaturalLogarithmOperator final : public BasicOperator<NaturalLogarithmOperator> {
public:
    static constexpr std::string_view className = "QVCalculatorOperatorNaturalLogarithm";

    QVCalculatorOperatorType operatorType() const override
    {
        return QVCalculatorOperatorTypeNaturalLogarithm;
    }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return false; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // Operands outside the domain are not refused beforehand: the double logarithm yields a
    // non-finite value, and the conversion to decimal rejects that.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
