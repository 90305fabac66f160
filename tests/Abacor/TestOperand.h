/*
 * An operand that holds a decimal number and answers the operand interface from it, or with fixed
 * values where a digit model would be needed. It reports the number input's operator type, so code
 * that goes by type treats it as a number. Copying, comparing and archiving all rest on that one
 * number.
 */
#pragma once

#include "Abacor/Sources/Engine/Core/Operand.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"

#include <memory>
#include <string>

namespace AbacorTesting {

// A plain number item for tests that need operands without the number input's digit model.
class TestOperand final : public Abacor::Operand {
public:
    static std::shared_ptr<TestOperand> create(Foundation::DecimalNumber number)
    {
        return std::make_shared<TestOperand>(number);
    }
    explicit TestOperand(Foundation::DecimalNumber number)
        : m_number(number)
    { }
    // An archive without a usable "number" gives NaN instead of a failed decode. The key must
    // match the one encodeWithCoder() writes.
    explicit TestOperand(Foundation::KeyedUnarchiver& coder)
        : m_number(coder.decodeDecimalNumber("number").value_or(Foundation::DecimalNumber::notANumber()))
    { }

    Abacor::QVCalculatorOperatorType operatorType() const override
    {
        return Abacor::QVCalculatorOperatorTypeNumberInput;
    }
    std::string equationDisplayText() const override { return m_number.description(); }
    std::shared_ptr<Abacor::EquationItem> copyWithZone() const override { return create(m_number); }
    bool isEqual(const Abacor::EquationItem* other) const override
    {
        // The cast gives null for a null pointer or another class, so a different kind of operand
        // with the same number isn't equal.
        auto* operand = dynamic_cast<const TestOperand*>(other);
        return operand && operand->m_number == m_number;
    }

    Foundation::DecimalNumber number() const override { return m_number; }
    bool isNotANumber() const override { return m_number.isNaN(); }
    std::int64_t currentFractionalPosition() const override { return 0; }
    bool showMinusSign() const override { return m_number.isSignMinus(); }
    bool isConstant() const override { return false; }
    // Fixed at false, even for 1.5, as is the fractional position at 0.
    bool hasDecimalPart() const override { return false; }

    static const Foundation::ArchiveClass& archiveClass()
    {
        static const Foundation::ArchiveClass archiveClass { "AbacorTesting.TestOperand" };
        return archiveClass;
    }
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override
    {
        coder.encodeDecimalNumber(m_number, "number");
    }

private:
    Foundation::DecimalNumber m_number;
};

} // namespace AbacorTesting
