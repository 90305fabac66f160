/*
 * Declares the inverse hyperbolic cosine as a unary operator; creation, copying, equality and
 * archiving come from BasicOperator.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// acosh, snapped, decimal from double.
class ArcHyperbolicCosOperator final : public BasicOperator<ArcHyperbolicCosOperator> {
public:
    // Also written as the archived class name, so changing it would cut the link to archives that
    // already hold it.
    static constexpr std::string_view className = "QVCalculatorOperatorArcHyperbolicCos";

    QVCalculatorOperatorType operatorType() const override
    {
        return QVCalculatorOperatorTypeArcHyperbolicCos;
    }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return false; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // The result depends on a alone.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
