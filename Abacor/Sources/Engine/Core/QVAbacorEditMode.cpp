// The cursor inside the equation and the keys that edit at it: the edit arrows, "=", operators,
// digits and constants in edit mode. Offsets count characters of the items' equation texts (as the
// platform counts them), never bytes: "×", "π" and some grouping separators are several bytes.
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Operators/MultiplicationOperator.h"
#include "Abacor/Operators/OperatorFactory.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Abacor/Sources/Engine/Core/SaturatingArithmetic.h"
#include "Abacor/Sources/WatchSupport/WatchStateSynchronizer.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "Platform/Foundation/Text/StringFunctions.h"

#include <algorithm>

namespace Abacor {

namespace {

std::int64_t editModeCharacters(std::string_view text)
{
    return static_cast<std::int64_t>(Foundation::characterCount(text));
}

bool isParenthesisType(const EquationItem& item)
{
    auto type = item.operatorType();
    return type == QVCalculatorOperatorTypeParenthesesOpen
        || type == QVCalculatorOperatorTypeParenthesesClose;
}

} // namespace

// The cursor.

void QVAbacor::activateEditMode()
{
    if (m_isInEditMode)
        return;
    m_isInEditMode = true;
    const AbacorIndex previous = m_editingIndex;
    setEditingIndex(lastPossibleIndex());
    // The value shown is the one at the cursor, whichever cursor an earlier edit left behind.
    if (previous.itemIndex() == m_editingIndex.itemIndex())
        tellValueAtCursor();
}

AbacorIndex QVAbacor::editingIndex() const
{
    return m_isInEditMode ? m_editingIndex : lastPossibleIndex();
}

void QVAbacor::setEditingIndex(const AbacorIndex& index)
{
    AbacorIndex previous = m_editingIndex;
    m_editingIndex = index;
    if (index == previous)
        return;
    tell([&](QVAbacorDelegate& delegate) { delegate.abacorDidChangeEditingIndex(*this, index); });
    if (!m_isInEditMode || index.itemIndex() == previous.itemIndex())
        return;
    tellValueAtCursor();
}

void QVAbacor::tellValueAtCursor()
{
    // The value shown follows the cursor to the number it now stands in, or the one before it.
    std::shared_ptr<Operand> value = asOperand(selectedEquationItem());
    if (!value)
        value = firstOperandAtOrBeforeIndex(editingIndex().itemIndex() - 1);
    if (value)
        tell([&](QVAbacorDelegate& delegate) { delegate.abacorCurrentValueHasChanged(*this, value, false); });
}

AbacorIndex QVAbacor::lastPossibleIndex() const
{
    auto count = static_cast<std::int64_t>(equation()->count());
    return { count < 2 ? 0 : count - 1, maxOffsetForLastItem() };
}

std::shared_ptr<EquationItem> QVAbacor::selectedEquationItem() const
{
    return equationItemAtIndex(selectedEquationItemIndex());
}

void QVAbacor::setSelectedEquationItemIndex(std::int64_t index)
{
    setEditingIndex(editingIndex().indexWithItemIndex(index));
}

void QVAbacor::setSelectedOperatorIndex(std::int64_t index)
{
    if (index != editingIndex().itemIndex())
        tell([&](QVAbacorDelegate& delegate) { delegate.abacorMovedCursorToOtherOperator(*this); });
    setSelectedEquationItemIndex(index);
}

std::int64_t QVAbacor::cursorIndex() const
{
    return m_isInEditMode ? m_editingIndex.offset() : maxOffsetForLastItem();
}

void QVAbacor::setCursorIndex(std::int64_t offset)
{
    setEditingIndex(editingIndex().indexWithOffset(offset));
}

std::shared_ptr<EquationItem> QVAbacor::equationItemAtIndex(std::int64_t index) const
{
    return equation()->itemAtIndex(index);
}

std::int64_t QVAbacor::maxOffsetFor(const EquationItem* item)
{
    return item ? editModeCharacters(item->equationDisplayText()) : 0;
}

std::int64_t QVAbacor::maxOffsetForItemAtIndex(std::int64_t index) const
{
    return maxOffsetFor(equationItemAtIndex(index).get());
}

std::int64_t QVAbacor::maxOffsetForLastItem() const
{
    return maxOffsetFor(equation()->topItem().get());
}

bool QVAbacor::isCursorAtTheOperatorStart() const
{
    return cursorIndex() == 0;
}

bool QVAbacor::isCursorAtTheOperatorEnd() const
{
    auto number = asNumberInput(selectedEquationItem());
    if (!number)
        return false;
    // A constant is one symbol: wherever the cursor is in it, it counts as behind it.
    if (number->isConstant())
        return true;
    return editModeCharacters(number->currentValue()) == cursorIndex();
}

std::shared_ptr<Operand> QVAbacor::firstOperandAtOrBeforeIndex(std::int64_t index) const
{
    const auto& equation = this->equation();
    for (auto at = std::min(index, static_cast<std::int64_t>(equation->count()) - 1); at >= 0; --at) {
        if (auto operand = asOperand(equation->itemAtIndex(at)))
            return operand;
    }
    return nullptr;
}

std::int64_t QVAbacor::adjustedCursorPosition() const
{
    auto item = selectedEquationItem();
    std::string text = item ? item->equationDisplayText() : std::string();
    std::int64_t offset = cursorIndex();
    auto boundaries = Foundation::characterBoundaries(text);
    auto length = static_cast<std::int64_t>(boundaries.size()) - 1;
    if (length < offset)
        return std::max<std::int64_t>(length - 1, 0);

    auto helper = QVCalculatorTextHelper::sharedInstance();
    std::string separator = helper->configuration()->groupingSeparator();
    std::int64_t position = offset;
    if (!separator.empty()) {
        for (std::int64_t character = 0; character < offset; ++character) {
            auto from = boundaries[static_cast<std::size_t>(character)];
            auto to = boundaries[static_cast<std::size_t>(character) + 1];
            if (std::string_view(text).substr(from, to - from) == separator)
                --position;
        }
    }
    // The exponent's marker of a number shown in scientific notation is no digit.
    auto exponent = helper->getShortOperatorText(QVCalculatorOperatorTypeConstantNaturalExponent);
    if (exponent && !exponent->empty() && text.find(*exponent) != std::string::npos)
        --position;
    return std::max<std::int64_t>(position, 0);
}

std::int64_t QVAbacor::lengthDifferenceBetween(const EquationItem* a, const EquationItem* b)
{
    auto helper = QVCalculatorTextHelper::sharedInstance();
    return editModeCharacters(helper->formatNumberInput(a, 100))
        - editModeCharacters(helper->formatNumberInput(b, 100));
}

// The edit arrows. A delegate that implements them moves the cursor itself.

void QVAbacor::editLeftPressed()
{
    equation()->reopen();
    bool handled = false;
    tell([&](QVAbacorDelegate& delegate) { handled = delegate.abacorDidPressEditModeLeftArrow(*this); });
    if (handled)
        return;
    activateEditMode();
    AbacorIndex cursor = editingIndex();
    if (cursor.offset() > 0)
        setEditingIndex(cursor.indexByAddingOffset(-1));
    else if (cursor.itemIndex() > 0)
        setEditingIndex({ cursor.itemIndex() - 1, maxOffsetForItemAtIndex(cursor.itemIndex() - 1) });
}

void QVAbacor::editRightPressed()
{
    equation()->reopen();
    bool handled = false;
    tell([&](QVAbacorDelegate& delegate) { handled = delegate.abacorDidPressEditModeRightArrow(*this); });
    if (handled)
        return;
    activateEditMode();
    AbacorIndex cursor = editingIndex();
    auto last = lastPossibleIndex().itemIndex();
    if (cursor.itemIndex() <= last && cursor.offset() < maxOffsetForItemAtIndex(cursor.itemIndex()))
        setEditingIndex(cursor.indexByAddingOffset(1));
    else if (cursor.itemIndex() < last)
        setEditingIndex({ cursor.itemIndex() + 1, 0 });
}

// "=": the edited equation is solved again; edit mode stays on and the repeat memory is untouched.

void QVAbacor::handleResultPressedInEditMode()
{
    tell([&](QVAbacorDelegate& delegate) { delegate.abacorDidPressResultInEditMode(*this); });
    auto equation = this->equation();
    if (!equation->isClosed())
        equation->close();
    equation->recalculate();
    m_watchStateSynchronizer->pushAbacorState();
    broadcastCurrentValue();
    tell([&](QVAbacorDelegate& delegate) { delegate.abacorEquationisFinished(*this, *equation); });
}

// Operators.

void QVAbacor::addOperatorInEditMode(QVCalculatorOperatorType type)
{
    auto item = m_operatorFactory->createOperator(type);
    if (!item)
        return;
    auto index = selectedEquationItemIndex();
    auto selected = equationItemAtIndex(index);
    auto next = equationItemAtIndex(saturatingAdd(index, 1));
    auto previous = equationItemAtIndex(index - 1);
    // No binary operator right next to another one.
    if (itemIsBinaryOperator(item.get())
        && ((itemIsBinaryOperator(next.get()) && isCursorAtTheOperatorEnd())
            || (itemIsBinaryOperator(previous.get()) && isCursorAtTheOperatorStart())))
        return;
    if (selected && selected->operatorType() == type)
        return;
    // Nothing but a bracket goes between a minus sign and its digits.
    if (auto number = asNumberInput(selected);
        number && number->isNegative() && cursorIndex() == 1 && !isParenthesisType(*item))
        return;

    if (isNumber(selected.get())) {
        // A ")" in front of a number would leave the number right after it, where nothing
        // multiplies it and the solver would drop what stands before.
        if (type == QVCalculatorOperatorTypeParenthesesClose && isCursorAtTheOperatorStart())
            return;
        // Nor is a function of one operand (square, %, ...), which acts on what stands before it:
        // before a number there is no operand, and a 0 put in front would show one that takes no
        // part ("0%5" is 5%); inside a number it would leave the number's second half after it,
        // where the half takes no part ("1x²2" is 1). A percentage inside a number multiplies
        // the second half (below).
        const bool oneOperand = !isParenthesisType(*item) && !itemIsBinaryOperator(item.get());
        if (oneOperand
            && (isCursorAtTheOperatorStart()
                || (!isCursorAtTheOperatorEnd() && type != QVCalculatorOperatorTypePercentage)))
            return;
        if (type == QVCalculatorOperatorTypeParenthesesOpen || isCursorAtTheOperatorStart())
            insertOperatorBeforeCurrentOperator(item);
        else if (type == QVCalculatorOperatorTypeParenthesesClose || isCursorAtTheOperatorEnd())
            insertOperatorAfterCurrentOperator(item);
        else if (type == QVCalculatorOperatorTypePercentage)
            insertPercentageCurrentOperator(item);
        else
            insertOperatorInCurrentOperator(item);
    } else if (type == QVCalculatorOperatorTypeParenthesesOpen) {
        addOperator(type);
        setEditingIndex(editingIndex().indexByAddingItemIndex(1));
    } else if (shouldReplaceSelectedOperatorWith(*item)) {
        replaceSelectedOperatorInEditModeWith(item);
    } else if (!itemIsBinaryOperator(selected.get()) && (!next || itemIsBinaryOperator(next.get()))) {
        insertOperatorAfterCurrentOperator(item);
    }

    auto equation = this->equation();
    equation->reopen();
    // The result kept from before the edit, unless it is an error: that one the edited equation
    // has not given (it is solved again at "=").
    if (const auto& result = equation->result(); result && !result->isNotANumber())
        currentValueHasChangedTo(result, false);
}

bool QVAbacor::shouldReplaceSelectedOperatorWith(const EquationItem& item) const
{
    auto selected = selectedEquationItem();
    if (!selected || isParenthesisType(*selected) || isParenthesisType(item))
        return false;
    return itemIsBinaryOperator(selected.get()) == itemIsBinaryOperator(&item)
        && isCursorAtTheOperatorStart();
}

void QVAbacor::replaceSelectedOperatorInEditModeWith(const std::shared_ptr<EquationItem>& item)
{
    auto replaced = selectedEquationItem();
    equation()->replaceItem(replaced, item);
    tell(
        [&](QVAbacorDelegate& delegate) { delegate.abacorChangedOperatorInEditMode(*this, replaced, item); });
}

void QVAbacor::insertOperatorBeforeCurrentOperator(const std::shared_ptr<EquationItem>& item)
{
    insertOperator(item, selectedEquationItemIndex());
}

void QVAbacor::insertOperatorAfterCurrentOperator(const std::shared_ptr<EquationItem>& item)
{
    insertOperator(item, saturatingAdd(selectedEquationItemIndex(), 1));
}

void QVAbacor::insertOperator(const std::shared_ptr<EquationItem>& item, std::int64_t index)
{
    auto equation = this->equation();
    equation->insertItem(item, index);
    if (index > 0) {
        setEditingIndex({ index, 1 });
        return;
    }
    // At the start an equation begins with a number or an opening parenthesis: otherwise a 0 goes
    // in front.
    auto first = equation->itemAtIndex(0);
    if (isNumber(first.get())
        || (first && first->operatorType() == QVCalculatorOperatorTypeParenthesesOpen)) {
        setEditingIndex({ editingIndex().itemIndex(), 1 });
    } else {
        equation->insertItem(QVCalculatorOperatorNumberInput::create(), 0);
        setEditingIndex({ 0, 1 });
    }
}

void QVAbacor::insertOperatorInCurrentOperator(const std::shared_ptr<EquationItem>& item)
{
    auto selected = selectedEquationItem();
    if (!isNumber(selected.get()))
        return;
    auto index = selectedEquationItemIndex();
    equation()->insertItem(item, adjustedCursorPosition(), selected);
    setEditingIndex({ index + 1, 0 });
}

void QVAbacor::insertPercentageCurrentOperator(const std::shared_ptr<EquationItem>& item)
{
    auto selected = selectedEquationItem();
    auto index = selectedEquationItemIndex();
    equation()->insertItem(item, adjustedCursorPosition(), selected);
    insertOperator(MultiplicationOperator::create(), index + 2);
}

// Constants: multiplied with the number at the cursor, before it, after it or inside it.

void QVAbacor::handleConstantOperatorInEditMode(QVCalculatorOperatorType type)
{
    auto selected = selectedEquationItem();
    if (!isNumber(selected.get()))
        return;
    auto constant = QVCalculatorOperatorNumberInput::createWithConstantOperatorType(type);
    // The number M+ or M- took gives way to the constant.
    if (auto number = asNumberInput(selected); number && number->isReadOnly() && !number->isConstant()) {
        auto index = selectedEquationItemIndex();
        equation()->replaceItemAtIndex(index, constant);
        setEditingIndex({ index, maxOffsetFor(constant.get()) });
        return;
    }
    if (isCursorAtTheOperatorEnd()) {
        insertOperatorAfterCurrentOperator(MultiplicationOperator::create());
        insertOperatorAfterCurrentOperator(constant);
        return;
    }
    if (isCursorAtTheOperatorStart()) {
        insertOperatorBeforeCurrentOperator(constant);
        insertOperatorAfterCurrentOperator(MultiplicationOperator::create());
    } else {
        insertOperatorInCurrentOperator(MultiplicationOperator::create());
        insertOperatorAfterCurrentOperator(constant);
        insertOperatorAfterCurrentOperator(MultiplicationOperator::create());
    }
    setEditingIndex({ editingIndex().itemIndex() + 1, 0 });
}

// Digits.

void QVAbacor::insertDigitInEditMode(QVCalculatorOperatorType type, std::int64_t maxDigitsVisible,
    const std::shared_ptr<QVCalculatorOperatorNumberInput>& numberInput)
{
    if (type == QVCalculatorOperatorTypeDigitClear || !numberInput)
        return;
    auto selected = asNumberInput(selectedEquationItem());
    if (!selected) {
        // The cursor is on an operator: the digit starts the number after it.
        if (keyLeavesExponentRange(numberInput, type, maxDigitsVisible, 0))
            return;
        numberInput->enterWithDigit(type, maxDigitsVisible, 0);
        setEditingIndex({ saturatingAdd(selectedEquationItemIndex(), 1), 1 });
        return;
    }
    // Nothing goes in front of a minus sign.
    if (selected->isNegative() && cursorIndex() == 0)
        return;
    if (keyLeavesExponentRange(numberInput, type, maxDigitsVisible, adjustedCursorPosition()))
        return;
    auto before = selected->copy();
    numberInput->enterWithDigit(type, maxDigitsVisible, adjustedCursorPosition());
    std::int64_t moved = lengthDifferenceBetween(selected.get(), before.get());
    // A number in scientific notation shows no grouping separator that the longer text gained.
    if (type != QVCalculatorOperatorTypeDigitNegative && selected->isScientificNotation() && moved == 2)
        moved = 1;
    tell([&](QVAbacorDelegate& delegate) {
        delegate.abacorChangedNumberInputInEditMode(*this, before, selected);
    });
    setCursorIndex(saturatingAdd(cursorIndex(), moved));
}

} // namespace Abacor
