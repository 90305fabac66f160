/*
 * Declares the hyperbolic tangent as a non-repeatable, one-operand operator of unary precedence,
 * with the calculation kept in the source file beside its registration.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// tanh, snapped, decimal from double.
class HyperbolicTanOperator final : public BasicOperator<HyperbolicTanOperator> {
public:
    static constexpr std::string_view className = "QVCalculatorOperatorHyperbolicTan";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeHyperbolicTan; }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return false; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // The result lies from -1 to 1, and both ends can be reached because near-whole values are
    // snapped.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
