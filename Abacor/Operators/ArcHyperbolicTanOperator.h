/*
 * Declares the inverse hyperbolic tangent as a unary operator; what it shares with other stateless
 * operators comes from BasicOperator.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// atanh, snapped, decimal from double.
class ArcHyperbolicTanOperator final : public BasicOperator<ArcHyperbolicTanOperator> {
public:
    // Serves as both run-time and archived class name, so a new text here would no longer match
    // archives already written.
    static constexpr std::string_view className = "QVCalculatorOperatorArcHyperbolicTan";

    QVCalculatorOperatorType operatorType() const override
    {
        return QVCalculatorOperatorTypeArcHyperbolicTan;
    }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return false; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // Only a is used; b may be empty.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
