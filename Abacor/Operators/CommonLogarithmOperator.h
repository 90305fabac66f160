/*
 * Describes the base-10 logarithm to the calculator as a single-operand item of unary precedence,
 * leaving the calculation to performWith in the source file.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// The base-10 logarithm, snapped, decimal from text.
class CommonLogarithmOperator final : public BasicOperator<CommonLogarithmOperator> {
public:
    static constexpr std::string_view className = "QVCalculatorOperatorCommonLogarithm";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeCommonLogarithm; }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return false; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // Only a matters here: b may be empty and engineState null, since the definition uses neither
    // of them.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
