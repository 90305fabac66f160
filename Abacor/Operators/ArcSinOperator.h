/*
 * Declares the arcsine as a unary operator; BasicOperator supplies its creation, copying, equality
 * and archiving.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// The arcsine, as an angle in the state's angle mode.
class ArcSinOperator final : public BasicOperator<ArcSinOperator> {
public:
    // The archived class name comes from this text, so archives already written rely on it staying
    // unchanged.
    static constexpr std::string_view className = "QVCalculatorOperatorArcSin";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeArcSin; }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return false; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // Unlike the inverse hyperbolic operators, this one uses engineState; b is ignored.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
