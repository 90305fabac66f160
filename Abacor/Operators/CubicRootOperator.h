#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// The signed cube root: |a| to the power 0.3333333333333333 (not cbrt, whose
// results differ in the last digits), snapped, with the sign of a, decimal from text.
class CubicRootOperator final : public BasicOperator<CubicRootOperator> {
public:
    static constexpr std::string_view className = "QVCalculatorOperatorCubicRoot";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeCubicRoot; }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return true; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
