#include "Abacor/NumberInput/NumberInputTranslator.h"

#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Sources/Engine/Core/SaturatingArithmetic.h"

#include <algorithm>
#include <optional>

namespace Abacor {

namespace {

// What one key sees of the number before it acts. The number's text after the minus sign is its
// integer part (its digits, or a single 0 when it has none), the separator when entered, then the
// fractional digits; charactersBeforeSeparator is L, the length of what precedes the separator.
struct Shape {
    std::int64_t integerDigits; // c
    std::int64_t fractionalDigits; // f
    bool separatorEntered; // E
    std::int64_t signWidth; // S

    std::int64_t charactersBeforeSeparator() const
    {
        if (integerDigits > 0)
            return integerDigits;
        return separatorEntered ? 1 : 0;
    }
    // The visible-digit budget less the grouping separators of the integer part and the separator.
    // The division truncates toward zero, so up to three integer digits count no separator.
    std::int64_t budget(std::int64_t maxDigitsVisible) const
    {
        return saturatingSubtract(
            saturatingSubtract(maxDigitsVisible, (integerDigits - 1) / 3), separatorEntered ? 1 : 0);
    }
    bool isFull(std::int64_t maxDigitsVisible) const
    {
        return integerDigits + fractionalDigits >= budget(maxDigitsVisible);
    }
};

enum class DigitList { integer, fractional };

struct BackspaceTarget {
    DigitList list;
    std::int64_t index;
};

constexpr std::int64_t atTheEnd = -1;

// The digit a backspace at position p removes, or none. Turning the separator off happens here too,
// as the character removed.
std::optional<BackspaceTarget> translate(
    std::int64_t position, const Shape& shape, EditableDecimal& model, bool& separatorEntered)
{
    const std::int64_t c = shape.integerDigits;
    const std::int64_t f = shape.fractionalDigits;
    const std::int64_t L = shape.charactersBeforeSeparator();
    if (position == atTheEnd) {
        if (f > 0)
            return BackspaceTarget { DigitList::fractional, f - 1 };
        if (shape.separatorEntered) {
            separatorEntered = false;
            return std::nullopt;
        }
        if (c > 0)
            return BackspaceTarget { DigitList::integer, c - 1 };
        return std::nullopt;
    }

    // The character before the cursor.
    const std::int64_t q = position >= 1 ? position - 1 : position;
    if (c == 0 && q == 1 && f == 0 && shape.separatorEntered) {
        // "0." loses its separator and stays 0.
        separatorEntered = false;
        model.removeDecimalSeparator();
        return std::nullopt;
    }
    if (q > L)
        return BackspaceTarget { DigitList::fractional, q - L - 1 };
    if (shape.separatorEntered && q == L) {
        separatorEntered = false;
        if (f > 0)
            model.removeDecimalSeparator();
        return std::nullopt;
    }
    if (q < c)
        return BackspaceTarget { DigitList::integer, q };
    return std::nullopt;
}

void enterDigit(std::int64_t digit, std::int64_t position, const Shape& shape, EditableDecimal& model)
{
    const std::int64_t L = shape.charactersBeforeSeparator();
    if (position == atTheEnd) {
        if (shape.separatorEntered)
            model.insertFractional(digit, shape.fractionalDigits);
        else
            model.insertInteger(digit, shape.integerDigits);
    } else if (position == 1 && shape.integerDigits == 0 && shape.fractionalDigits == 0) {
        // The cursor stands after the 0 shown for an empty number.
        model.insertInteger(digit, 0);
    } else if (position > L && shape.separatorEntered) {
        model.insertFractional(digit, position - L - 1);
    } else {
        model.insertInteger(digit, position);
    }
}

void enterSeparator(std::int64_t position, const Shape& shape, EditableDecimal& model, bool& separatorEntered)
{
    const std::int64_t c = shape.integerDigits;
    const std::int64_t L = shape.charactersBeforeSeparator();
    if (position == atTheEnd) {
        separatorEntered = true;
    } else if (position > L) {
        // The cursor stands in the fractional digits: the separator goes where it is.
        model.moveDecimalSeparator(saturatingAdd(c, position - L - 1));
    } else if (position < c) {
        separatorEntered = true;
        model.moveDecimalSeparator(position);
    } else {
        separatorEntered = true;
        if (shape.separatorEntered)
            model.moveDecimalSeparator(c);
    }
}

Shape shapeOf(const EditableDecimal& model, bool separatorEntered)
{
    return { model.numberOfIntegerDigits(), model.numberOfFractionalDigits(), separatorEntered,
        model.sign() == Swift::FloatingPointSign::minus ? 1 : 0 };
}

} // namespace

bool NumberInputTranslator::isFull(
    const QVCalculatorOperatorNumberInput& numberInput, std::int64_t maxDigitsVisible)
{
    return shapeOf(numberInput.m_editableNumber, numberInput.m_decimalSeparatorEntered)
        .isFull(maxDigitsVisible);
}

void NumberInputTranslator::enter(QVCalculatorOperatorType digit, std::int64_t maxDigitsVisible,
    std::int64_t insertAt, QVCalculatorOperatorNumberInput& numberInput)
{
    EditableDecimal& model = numberInput.m_editableNumber;
    bool& separatorEntered = numberInput.m_decimalSeparatorEntered;
    const Shape shape = shapeOf(model, separatorEntered);

    if (digit == QVCalculatorOperatorTypeDigitClear) {
        if (!numberInput.isReadOnly()) {
            model.clear();
            separatorEntered = false;
        }
        return;
    }
    if (digit == QVCalculatorOperatorTypeDigitNegative) {
        model.negate();
        return;
    }
    if (digit == QVCalculatorOperatorTypeBackspace) {
        if (insertAt == 0)
            return;
        if (insertAt == 1 && shape.signWidth == 1) {
            model.negate(); // the minus sign is the character deleted
            return;
        }
    }

    std::int64_t position = atTheEnd;
    if (insertAt != atTheEnd)
        position = std::max<std::int64_t>(saturatingSubtract(insertAt, shape.signWidth), 0);

    if (digit >= QVCalculatorOperatorTypeDigitZero && digit <= QVCalculatorOperatorTypeDigitNine) {
        if (!shape.isFull(maxDigitsVisible))
            enterDigit(digit - QVCalculatorOperatorTypeDigitZero, position, shape, model);
    } else if (digit == QVCalculatorOperatorTypeDigitDot) {
        if (!shape.isFull(maxDigitsVisible))
            enterSeparator(position, shape, model, separatorEntered);
    } else if (digit == QVCalculatorOperatorTypeBackspace) {
        if (auto target = translate(position, shape, model, separatorEntered)) {
            if (target->list == DigitList::integer)
                model.removeIntegerDigit(target->index);
            else
                model.removeFractionalDigit(target->index);
        }
    }
    // Every other key (00 and the arrow keys among them) changes nothing.
}

} // namespace Abacor
