/*
 * Declares a one-operand operator at unary precedence; the base template receives the class itself
 * as its argument, so it can work on the concrete type.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// The base-2 logarithm, snapped, decimal from text.
class BinaryLogarithmOperator final : public BasicOperator<BinaryLogarithmOperator> {
public:
    static constexpr std::string_view className = "QVCalculatorOperatorBinaryLogarithm";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeBinaryLogarithm; }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return false; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // The second operand and the state are part of the common signature, and the definition reads
    // neither.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
