/*
 * Declares the inverse hyperbolic sine as a unary operator; BasicOperator supplies its creation,
 * copying, equality and archiving.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// asinh, snapped, decimal from double.
class ArcHyperbolicSinOperator final : public BasicOperator<ArcHyperbolicSinOperator> {
public:
    // BasicOperator builds the archive class from this text, so existing archives of the operator
    // depend on it staying the same.
    static constexpr std::string_view className = "QVCalculatorOperatorArcHyperbolicSin";

    QVCalculatorOperatorType operatorType() const override
    {
        return QVCalculatorOperatorTypeArcHyperbolicSin;
    }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return false; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // Neither b nor engineState affects the result.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
