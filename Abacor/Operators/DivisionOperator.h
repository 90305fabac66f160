/*
 * Declares a two-operand operator at multiplicative precedence, whose performWith holds the checks
 * for a missing or zero divisor.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// a / b, exact; a zero divisor gives not-a-number without dividing.
class DivisionOperator final : public BasicOperator<DivisionOperator> {
public:
    static constexpr std::string_view className = "QVCalculatorOperatorDivision";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeDivision; }
    bool isBinaryOperator() const override { return true; }
    bool isRepeatable() const override { return true; }
    // The same level as multiplication, so neither of the two binds tighter than the other.
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::multiplicative;
    }
    // a is the dividend and b the divisor, so swapping them changes the result.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
