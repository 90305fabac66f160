#pragma once

#include "Abacor/Operators/BasicOperator.h"

#include <string_view>

namespace Abacor {

// The percent key. Unary (as the factory makes it): a / 100, so 200 x 5 % is 200 x 0.05. Binary
// (switched on by the percentage tools or a host): a x (b / 100). Its mode is its only state and
// is archived; any two percentage operators are equal, whatever their modes.
class PercentageOperator final : public BasicOperator<PercentageOperator> {
public:
    static constexpr std::string_view className = "QVCalculatorOperatorPercentage";
    static constexpr std::string_view isBinaryOperatorKey = "isBinaryOperator";

    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypePercentage; }
    bool isBinaryOperator() const override { return m_isBinaryOperator; }
    void setIsBinaryOperator(bool isBinaryOperator)
    {
        m_isBinaryOperator = isBinaryOperator;
        forgetTraits();
        markChanged();
    }
    bool isRepeatable() const override { return false; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    bool stopFormulaSolvingAfterPerforming() const override { return true; }
    // The state is not read.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;

    // A new percentage operator in the same mode.
    std::shared_ptr<EquationItem> copyWithZone() const override;

    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override;
    // The mode under "isBinaryOperator"; unary when the key is absent.
    static std::shared_ptr<PercentageOperator> initWithCoder(Foundation::KeyedUnarchiver& coder);

private:
    bool m_isBinaryOperator = false;
};

} // namespace Abacor
