#pragma once

#include "Abacor/Sources/Engine/Core/Operand.h"
#include "Abacor/Sources/Engine/Core/Operator.h"
#include "Platform/Foundation/Coding/Coding.h"

#include <memory>
#include <string>
#include <string_view>

namespace Foundation {
class KeyedArchiver;
class KeyedUnarchiver;
} // namespace Foundation

namespace Abacor {

// What the reducer puts in place of a percentage that follows an addition or a subtraction: in
// [50 + 10 %] the percentage becomes this operator worth 50 x 10 / 100 = 5, so the list computes
// 50 + 5. It answers its `value` whatever operands it is given. It keeps the very + or - item of
// the list it was made from, and it is equal only to itself.
class AdditivePercentageOperator final : public Operator {
    struct Token {
        explicit Token() = default;
    };

public:
    static constexpr std::string_view className = "QVCalculatorOperatorAdditivePercentage";
    static constexpr std::string_view additiveOperatorKey = "additiveOperator";
    static constexpr std::string_view percentageValueKey = "percentageValue";
    static constexpr std::string_view valueKey = "value";

    // From the percentage number p, the additive operator o and the source value s: the percentage
    // value is p's number, the value s's number x (p's number / 100), not-a-number when that
    // arithmetic fails.
    static std::shared_ptr<AdditivePercentageOperator> create(
        const std::shared_ptr<Operand>& percentageNumberOperator, std::shared_ptr<Operator> additiveOperator,
        const std::shared_ptr<Operand>& sourceNumberInput);
    // The three fields as given.
    static std::shared_ptr<AdditivePercentageOperator> create(Foundation::DecimalNumber value,
        std::shared_ptr<Operator> additiveOperator, Foundation::DecimalNumber percentageValue);
    AdditivePercentageOperator(Token, Foundation::DecimalNumber value,
        std::shared_ptr<Operator> additiveOperator, Foundation::DecimalNumber percentageValue);

    // The percentage as keyed (10 for 10 %).
    const Foundation::DecimalNumber& percentageValue() const { return m_percentageValue; }
    void setPercentageValue(Foundation::DecimalNumber percentageValue)
    {
        m_percentageValue = percentageValue;
        markChanged();
    }
    // The amount the operator stands for.
    const Foundation::DecimalNumber& value() const { return m_value; }
    void setValue(Foundation::DecimalNumber value)
    {
        m_value = value;
        markChanged();
    }
    // The addition or subtraction item the percentage follows (the same object as in the list).
    const std::shared_ptr<Operator>& additiveOperator() const { return m_additiveOperator; }
    void setAdditiveOperator(std::shared_ptr<Operator> additiveOperator)
    {
        m_additiveOperator = std::move(additiveOperator);
        markChanged();
    }

    QVCalculatorOperatorType operatorType() const override
    {
        return QVCalculatorOperatorTypeAdditivePercentage;
    }
    std::string equationDisplayText() const override;
    bool isBinaryOperator() const override { return false; }
    bool stopFormulaSolvingAfterPerforming() const override { return false; }
    bool isRepeatable() const override { return true; }
    QVCalculatorOperatorPrecedence precedence() const override
    {
        return QVCalculatorOperatorPrecedence::unary;
    }
    // `value`, whatever the operands.
    Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const override;

    // A new object with the same value and percentage value and the same additive operator object.
    std::shared_ptr<EquationItem> copyWithZone() const override;
    // Only the very same object.
    bool isEqual(const EquationItem* other) const override { return other == this; }

    static const Foundation::ArchiveClass& archiveClass();
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override;
    // No object when a key is missing, the additive operator is not an operator, or either value is
    // not a decimal number.
    static std::shared_ptr<AdditivePercentageOperator> initWithCoder(Foundation::KeyedUnarchiver& coder);

private:
    Foundation::DecimalNumber m_percentageValue;
    Foundation::DecimalNumber m_value;
    std::shared_ptr<Operator> m_additiveOperator;
};

} // namespace Abacor
