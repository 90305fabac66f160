#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// The signed b-th root of a: |a| to the power 1 / b, snapped, with the sign of a (so
// the 2nd root of -4 is -2), decimal from text.
class NthRootOperator final : public BasicOperator<NthRootOperator> {
public:
    static constexpr std::string_view className = "QVCalculatorOperatorNthRoot";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeNthRoot; }
    bool isBinaryOperator() const override { return true; }
    bool isRepeatable() const override { return true; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::exponential;
    }
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
