#pragma once

#include "Abacor/Operators/BasicOperator.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

#include <string_view>

namespace Abacor {

// a x 10 to the power b (the EE key). A whole b shifts the decimal exactly, so 1.1 EE 2 is
// 110; any other b goes through doubles (decimal from double, not snapped). A result outside the
// decimal range is not-a-number either way; 0 stays 0 whatever b is.
class EngineeringExponentOperator final : public BasicOperator<EngineeringExponentOperator> {
public:
    static constexpr std::string_view className = "QVCalculatorOperatorEngineeringExponent";
    // The powers of ten a decimal holds: 10^-128 (one digit at the lowest place) to 10^164 (38
    // digits at the highest). The engine refuses a key that types or pastes an exponent beyond them.
    static constexpr int lowestExponent = Foundation::DecimalNumber::minimumExponent;
    static constexpr int highestExponent = Foundation::DecimalNumber::maximumExponent + 37;
    // The exponent lies within them.
    static bool holdsExponent(const Foundation::DecimalNumber& exponent);

    QVCalculatorOperatorType operatorType() const override
    {
        return QVCalculatorOperatorTypeEngineeringExponent;
    }
    bool isBinaryOperator() const override { return true; }
    bool isRepeatable() const override { return false; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::exponential;
    }
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;
};

} // namespace Abacor
