/*
 * Declares the unary square root operator, which works through a double rather than on the decimal
 * itself.
 */
#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// The square root, not snapped, decimal from double; a negative a gives not-a-number.
class SquareRootOperator final : public BasicOperator<SquareRootOperator> {
public:
    // This text is the key in the archive registry and the run-time class table, so it must not
    // change once equations have been saved.
    static constexpr std::string_view className = "QVCalculatorOperatorSquareRoot";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeSquareRoot; }
    bool isBinaryOperator() const override { return false; }
    bool isRepeatable() const override { return true; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // Only a is used; b and engineState are not read.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
