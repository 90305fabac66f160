/*
 * Declares a two-operand, repeatable power operator at exponential precedence, the level the nth
 * root also uses.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// a to the power b, not snapped, decimal from text.
class NthExponentOperator final : public BasicOperator<NthExponentOperator> {
public:
    static constexpr std::string_view className = "QVCalculatorOperatorNthExponent";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeNthExponent; }
    bool isBinaryOperator() const override { return true; }
    bool isRepeatable() const override { return true; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::exponential;
    }
    // a is the base and b the exponent, so order matters: 2 and 3 give 8, 3 and 2 give 9. An empty
    // b gives not-a-number.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
