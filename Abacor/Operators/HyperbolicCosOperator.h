/*
 * Declares the hyperbolic cosine as a one-operand operator of unary precedence; its operand is a
 * plain number, so no angle mode takes part.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// cosh, snapped, decimal from double.
class HyperbolicCosOperator final : public BasicOperator<HyperbolicCosOperator> {
public:
    static constexpr std::string_view className = "QVCalculatorOperatorHyperbolicCos";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeHyperbolicCos; }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return false; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // engineState is accepted for the common signature and ignored, so degree mode leaves the
    // result as it is.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
