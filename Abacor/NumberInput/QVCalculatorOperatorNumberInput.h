#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/NumberInput/EditableDecimal.h"
#include "Abacor/NumberInput/NumberInputOperandType.h"
#include "Abacor/Sources/Engine/Core/Operand.h"
#include "Platform/Foundation/Coding/Data.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Foundation {
class KeyedUnarchiver;
}

namespace Abacor {

// The number item of a standard equation: what digit keys build, what the constants pi, e and
// random become, and what results, memory recalls and pasted numbers turn into. It holds its digits
// in an EditableDecimal and applies one key at a time within a visible-digit budget
// (enterWithDigit, through NumberInputTranslator).
//
// Its display texts (equationDisplayText, currentValue, currentValueWithoutGroupingSeparators,
// isScientificNotation) come from the text source that the calculator text helper installs
// (EquationItemTextSource). Without one they are the plain number as typed: "-", the integer
// digits or "0", "." when the separator was entered, the fractional digits, and no grouping.
//
// Read-only numbers (constants, and the memory numbers the engine marks) ignore reset and the
// clear key; they still take digits and the sign key here, the engine gives digit keys to a new
// number instead.
//
// Only initWithCoder fails; a key or a value that does not fit changes nothing, silently.
class ABACOR_EXPORT QVCalculatorOperatorNumberInput : public Operand {
    struct Token {
        explicit Token() = default;
    };

public:
    // The archived (and run-time) class name, and the keys of the archive.
    static constexpr std::string_view className = "QVCalculatorOperatorNumberInput";
    static constexpr std::string_view codingVersionKey = "codingVersion";
    static constexpr std::string_view isReadOnlyKey = "isReadOnly";
    static constexpr std::string_view numberTypeKey = "numberType";
    static constexpr std::string_view numberKey = "number";
    static constexpr std::string_view operandTypeKey = "operandType";
    // Optional keys, written only when the digit model's stored value loses what was typed: a
    // separator without fractional digits ("2."), and fractional zeros at the end ("2.50"). Readers
    // that do not know them read the number as the value alone.
    static constexpr std::string_view decimalSeparatorEnteredKey = "decimalSeparatorEntered";
    static constexpr std::string_view trailingFractionalZerosKey = "trailingFractionalZeros";
    // The most fractional zeros a stored number may add to its digits; more reads as none.
    static constexpr std::int64_t maximumTrailingFractionalZeros = 100;
    // The archive version written; versions 0 up to it are read.
    static constexpr std::int64_t codingVersion = 2;

    // The constants' texts, read by the decimal reader (36 significant digits each).
    static constexpr std::string_view piText = "3.14159265358979323846264338327950288";
    static constexpr std::string_view naturalExponentText = "2.71828182845904523536028747135266250";

    // The platform's not-found value (NSNotFound), as decimalSeparatorLocation answers it.
    static constexpr std::uint64_t notFound
        = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

    // Where the random constant draws from: a uniform whole number in 0...upperBound. The random
    // number is that number divided by upperBound = 2^53.
    using RandomSource = std::function<std::uint64_t(std::uint64_t upperBound)>;
    // Replaces the process-wide source (tests make the random constant predictable); an empty
    // function restores the system's random source. Gives the previous one.
    static RandomSource setRandomSource(RandomSource source);

    // An empty typed number: no digits, value 0.
    static std::shared_ptr<QVCalculatorOperatorNumberInput> create();
    // A typed number holding the value's digits (initWithNumber:); the separator counts as
    // entered when the value has fractional digits.
    static std::shared_ptr<QVCalculatorOperatorNumberInput> create(const Foundation::DecimalNumber& number);
    // A read-only constant of key type 45 (pi), 46 (e) or 47 (a random number in 0...1) with that
    // numberType (initWithConstantOperatorType:). Any other type gives a read-only typed 0 with
    // that numberType.
    static std::shared_ptr<QVCalculatorOperatorNumberInput> createWithConstantOperatorType(
        QVCalculatorOperatorType type);

    explicit QVCalculatorOperatorNumberInput(Token);
    QVCalculatorOperatorNumberInput(const QVCalculatorOperatorNumberInput&) = delete;
    QVCalculatorOperatorNumberInput& operator=(const QVCalculatorOperatorNumberInput&) = delete;

    // EquationItem. The type is QVCalculatorOperatorTypeNumberInput, for constants too.
    QVCalculatorOperatorType operatorType() const override { return QVCalculatorOperatorTypeNumberInput; }
    const QVCalculatorOperatorNumberInput* numberInputContract() const final { return this; }
    // The text source's equation text of this item (empty when it gives none).
    std::string equationDisplayText() const override;
    void appendEquationDisplayText(std::string& text) const override;

    // Operand.
    Foundation::DecimalNumber number() const override { return m_editableNumber.value(); }
    bool isNotANumber() const override;
    std::int64_t currentFractionalPosition() const override;
    bool showMinusSign() const override { return isNegative(); }
    bool isConstant() const override { return m_operandType != NumberInputOperandType::typed; }
    bool hasDecimalPart() const override;

    const EditableDecimal& editableNumber() const { return m_editableNumber; }
    bool hasOnlyEnteredDecimalSeparator() const;
    bool decimalSeparatorEntered() const { return m_decimalSeparatorEntered; }
    void setDecimalSeparatorEntered(bool entered)
    {
        m_decimalSeparatorEntered = entered;
        markChanged();
    }
    NumberInputOperandType operandType() const { return m_operandType; }
    QVCalculatorOperatorType numberType() const { return m_numberType; }
    void setNumberType(QVCalculatorOperatorType type)
    {
        m_numberType = type;
        markChanged();
    }
    bool isReadOnly() const { return m_isReadOnly; }
    void setIsReadOnly(bool isReadOnly)
    {
        m_isReadOnly = isReadOnly;
        markChanged();
    }
    // The number is an exponent (it follows "EE"), whose text is never grouped. The equation
    // keeps it true of its items; it is not archived or copied.
    bool isExponent() const { return m_isExponent; }
    void setIsExponent(bool isExponent)
    {
        if (isExponent == m_isExponent)
            return;
        m_isExponent = isExponent;
        markChanged();
    }
    // There are integer or fractional digits.
    bool hasValue() const { return m_editableNumber.hasValue(); }
    bool isNegative() const { return m_editableNumber.sign() == Swift::FloatingPointSign::minus; }

    // The equation text holds the short text of key 46 (the exponent's "e"); false when the text
    // source has no such text.
    bool isScientificNotation() const;
    // The number as typed, through the text source (at most 100 digits, no user formatting): "5.0"
    // stays "5.0", "5." stays "5.".
    std::string currentValue() const;
    // currentValue without the text source's grouping separator.
    std::string currentValueWithoutGroupingSeparators() const;
    // The count of integer digits when there are fractional digits; otherwise notFound.
    std::uint64_t decimalSeparatorLocation() const;

    // Empties the number (digits and separator), unless it is read-only.
    void reset();
    // Applies one key within the visible-digit budget. insertAt counts the characters of the
    // number's text before the cursor (the minus sign counted, grouping separators not), or is -1
    // for the end. A key that does not fit changes nothing, silently. The key 000 is three zeros.
    void enterWithDigit(QVCalculatorOperatorType digit, std::int64_t maxDigitsVisible, std::int64_t insertAt);
    // Whether the digits fill the budget: enterWithDigit then takes no digit and no separator.
    bool isAtDigitBudget(std::int64_t maxDigitsVisible) const;

    // A new typed number holding the digits of the value's text (typed trailing zeros are not
    // carried over), with the same read-only flag, numberType and entered separator.
    std::shared_ptr<EquationItem> copyWithZone() const override;
    std::shared_ptr<QVCalculatorOperatorNumberInput> copy() const;
    // A new number as typed: the same digits (trailing zeros too), sign, separator, kind and flags;
    // a key applied to it does what it would do to this one.
    std::shared_ptr<QVCalculatorOperatorNumberInput> typedCopy() const;
    // Another number item (of this class or a subclass) with an equal value, read-only flag,
    // numberType and entered separator; operandType and typed digits are not compared.
    bool isEqual(const EquationItem* other) const override;

    static const Foundation::ArchiveClass& archiveClass();
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }
    // Version 2: "codingVersion", "isReadOnly", "numberType", "number" (the digit model as a binary
    // property list), "operandType"; and, when the value alone would lose them, the entered separator
    // and the typed fractional zeros, so that a restored number is the number as typed.
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override;
    // Versions 0 (the value as a decimal number object, no operand type), 1 (the property list,
    // operand type derived from numberType) and 2. No object for any other version, for a "number"
    // of the wrong kind, or for a property list that does not decode. Without the optional keys the
    // separator counts as entered exactly when there are fractional digits. No object either for a
    // "numberType" other than 9 and the three constants: such a number would show an operator's
    // text, or none, in place of the value it computes. No object is null; a key of another type
    // than the one read is the unarchiver's thrown Foundation::Error.
    static std::shared_ptr<QVCalculatorOperatorNumberInput> initWithCoder(Foundation::KeyedUnarchiver& coder);

    // The texts the text helper made of this number, kept until the number changes (its revision)
    // or the text's context does; the helper alone reads and fills them.
    struct CachedText {
        std::uint64_t revision = 0; // 0: empty
        std::array<std::uint64_t, 4> context {};
        std::int64_t maxVisibleDigits = 0;
        std::int64_t maxVisibleFractionalDigits = 0;
        bool applyUserPreferredFormatting = false;
        // The text is the same for any larger budgets (V and VF alike): the value text and the
        // equation text of a number being typed (two budgets) are then written once.
        bool holdsForLargerBudgets = false;
        std::string text;
    };
    // Up to three kept texts. A number is mostly shown with one text (the value's, which serves
    // the equation's larger budget too): the first is kept in the number, the others are made
    // when a text of another budget is asked.
    class CachedTexts {
    public:
        static constexpr std::size_t capacity = 3;
        std::size_t size() const { return m_more ? capacity : 1; }
        CachedText& operator[](std::size_t index) { return index == 0 ? m_first : (*m_more)[index - 1]; }
        // Room for all of them; the new ones are empty.
        void makeRoom()
        {
            if (!m_more)
                m_more = std::make_unique<std::array<CachedText, capacity - 1>>();
        }

    private:
        CachedText m_first;
        std::unique_ptr<std::array<CachedText, capacity - 1>> m_more;
    };
    CachedTexts& cachedTexts() const { return m_cachedTexts; }

private:
    friend class NumberInputTranslator;

    // What the number shows without a text source.
    std::string plainText() const;
    // The digit model as the binary property list stored under "number". Kept with the value and
    // sign it was made from, which are all the model's keyed form holds: a state archive writes
    // every number of the equation at each push to the watch, and few of them change in between.
    const Foundation::Data& storedNumber() const;

    struct StoredNumber {
        Foundation::DecimalNumber value;
        Swift::FloatingPointSign sign;
        Foundation::Data data;
    };

    EditableDecimal m_editableNumber;
    bool m_decimalSeparatorEntered = false;
    NumberInputOperandType m_operandType = NumberInputOperandType::typed;
    QVCalculatorOperatorType m_numberType = QVCalculatorOperatorTypeNumberInput;
    bool m_isReadOnly = false;
    bool m_isExponent = false;
    mutable CachedTexts m_cachedTexts;
    mutable std::optional<StoredNumber> m_storedNumber;
};

} // namespace Abacor
