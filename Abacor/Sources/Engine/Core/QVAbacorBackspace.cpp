// Backspace and the C key. Both act on the item at the cursor in edit mode and on the last item
// otherwise: backspace removes one character of a number or one whole item, joins two numbers that
// become neighbours, takes along an operator left without its operand, and keeps the cursor on the
// same place in the text; C clears the number to 0 or takes away the unary operators after it.
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Solver/SolverItems.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Abacor/Sources/Engine/Core/SaturatingArithmetic.h"
#include "Platform/Foundation/Text/StringFunctions.h"

namespace Abacor {

using Foundation::DecimalNumber;

namespace {

std::int64_t characters(std::string_view text)
{
    return static_cast<std::int64_t>(Foundation::characterCount(text));
}

bool isConstantNumber(const std::shared_ptr<EquationItem>& item)
{
    auto number = asNumberInput(item);
    return number && number->isConstant();
}

using SolverItems::hasType;

// A number's text without its minus sign: what is left of it beside a number it is joined to.
std::string unsignedText(const EquationItem& item)
{
    std::string text = item.equationDisplayText();
    if (!text.empty() && text.front() == '-')
        text.erase(0, 1);
    return text;
}

} // namespace

void QVAbacor::handleBackspaceOperatorWithMaxDigitsVisible(std::int64_t maxDigitsVisible)
{
    auto equation = this->equation();
    const auto lastIndex = static_cast<std::int64_t>(equation->count()) - 1;
    std::int64_t index = m_isInEditMode ? selectedEquationItemIndex() : lastIndex;
    auto current = equationItemAtIndex(index);
    auto previous = equationItemAtIndex(index - 1);
    auto next = equationItemAtIndex(saturatingAdd(index, 1));

    if (hasType(previous, QVCalculatorOperatorTypeParenthesesOpen) && isNumber(current.get())) {
        handleBackspaceAfterOpeningParenthesis(maxDigitsVisible);
        return;
    }

    const bool whole
        = (current && characters(current->equationDisplayText()) == 1) || isConstantNumber(current);
    const bool previousIsNumber = !previous || isNumber(previous.get());
    const bool nextIsNumber = !next || isNumber(next.get());
    bool scientific = false;
    bool negative = false;
    std::int64_t length = 0;
    if (auto number = asNumberInput(current)) {
        scientific = number->isScientificNotation();
        negative = number->isNegative();
        length = characters(number->currentValueWithoutGroupingSeparators());
    }

    // Refused: nothing there; a constant after it (it would be joined to it); the very start.
    if (!current || isConstantNumber(next) || (m_isInEditMode && editingIndex().isZero()))
        return;
    {
        AbacorIndex cursor = editingIndex();
        std::int64_t following
            = cursor.itemIndex() == lastIndex ? cursor.itemIndex() : saturatingAdd(cursor.itemIndex(), 1);
        if (equationItemAtIndex(following) && cursor.offset() == 0
            && isConstantNumber(equationItemAtIndex(following)) && equationItemAtIndex(cursor.itemIndex()))
            return;
    }

    // At the start of a number the backspace acts on the item before it.
    const bool actsBefore = m_isInEditMode && cursorIndex() == 0 && selectedEquationItemIndex() >= 1
        && isNumber(selectedEquationItem().get());
    if (removalWouldJoinGroups(actsBefore ? index - 1 : index))
        return;
    equation->reopen();
    if (actsBefore) {
        setEditingIndex(editingIndex().indexByAddingItemIndex(-1));
        index -= 1;
    }

    removeOperatorAt(index, maxDigitsVisible);
    // A one-character number between two operators, removed by this backspace, takes the operator
    // before it along. At the number's start the backspace removed that operator instead, and the
    // number is now joined whole to the one before it: nothing more goes.
    if (!actsBefore && whole && isNumber(current.get()) && !previousIsNumber && !nextIsNumber
        && !isParenthesis(previous))
        removeOperatorAt(index - 1, maxDigitsVisible);

    // The cursor stays on the same character of what is shown.
    const bool lostSeparatorInScientific = (negative ? length - 1 : length) % 3 == 1 && scientific;
    if (editingIndex().isZero() && !isNumber(selectedEquationItem().get()))
        setCursorIndex(saturatingAdd(cursorIndex(), 1));
    else if (lostSeparatorInScientific)
        setCursorIndex(saturatingAdd(cursorIndex(), 1));
    if (cursorIndex() == 0 && hasType(current, QVCalculatorOperatorTypePercentage))
        setCursorIndex(maxOffsetFor(selectedEquationItem().get()));

    // What stands now is solved again when an item went (a number that lost a digit is the value
    // shown itself); a function taken away no longer acts, and "=" does not bring it back as the
    // one to repeat.
    const bool removedFunction = isOperator(current) && !itemIsBinaryOperator(current.get());
    if (!m_isInEditMode && (whole || !isNumber(current.get())))
        equation->calculateIntermediateResult();
    if (removedFunction)
        equation->dropRemovedRepeatableOperator();
    if (m_isInEditMode)
        tell([&](QVAbacorDelegate& delegate) { delegate.abacorPressedBackspaceInEditMode(*this); });
}

void QVAbacor::handleBackspaceAfterOpeningParenthesis(std::int64_t maxDigitsVisible)
{
    auto equation = this->equation();
    std::int64_t index
        = m_isInEditMode ? selectedEquationItemIndex() : static_cast<std::int64_t>(equation->count()) - 1;
    auto number = asNumberInput(equationItemAtIndex(index));
    if (!number)
        return;
    const bool hadValue = number->hasValue();
    if (hadValue) {
        // Beside its parenthesis a number becomes 0 at worst.
        performBackspaceOnOperand(number, index, maxDigitsVisible, false);
    } else if (hasType(equationItemAtIndex(index - 1), QVCalculatorOperatorTypeParenthesesOpen)) {
        equation->removeItemAtIndex(index - 1);
    } else {
        return;
    }
    equation->calculateIntermediateResult();
    if (!m_isInEditMode)
        return;
    tell([&](QVAbacorDelegate& delegate) { delegate.abacorPressedBackspaceInEditMode(*this); });
    if (!hadValue)
        setEditingIndex({ index < 2 ? 0 : index - 1, cursorIndex() > 0 ? 1 : 0 });
}

void QVAbacor::removeOperatorAt(std::int64_t index, std::int64_t maxDigitsVisible)
{
    auto item = equationItemAtIndex(index);
    if (!item)
        return;
    if (auto number = asNumberInput(item))
        performBackspaceOnOperand(number, index, maxDigitsVisible, true);
    else
        removeNonNumberOperatorAt(index);
}

void QVAbacor::performBackspaceOnOperand(const std::shared_ptr<QVCalculatorOperatorNumberInput>& operand,
    std::int64_t index, std::int64_t maxDigitsVisible, bool allowsDeletionOfNumber)
{
    if ((index == 0 || characters(operand->equationDisplayText()) > 1) && !operand->isConstant()) {
        removeDigitInNumber(operand, index, maxDigitsVisible);
        return;
    }
    auto equation = this->equation();
    if ((index < 2 && operand->isConstant()) || !allowsDeletionOfNumber) {
        equation->replaceItem(operand, QVCalculatorOperatorNumberInput::create());
        return;
    }
    // By position when it stands there (the end, mostly: no walk through the list).
    if (equation->itemAtIndex(index) == operand)
        equation->removeItemAtIndex(index);
    else
        equation->removeItem(operand);
    std::int64_t before = index < 2 ? 0 : index - 1;
    setEditingIndex({ before, maxOffsetForItemAtIndex(before) });
}

void QVAbacor::removeDigitInNumber(const std::shared_ptr<QVCalculatorOperatorNumberInput>& operand,
    std::int64_t, std::int64_t maxDigitsVisible)
{
    if (operand->isReadOnly())
        return;
    const std::int64_t lengthBefore = characters(operand->currentValue());
    // The minus sign before the cursor goes with a sign change; so does the sign of a number that
    // has lost all its digits ("-0"), which otherwise no backspace would ever remove.
    const bool removesSign = operand->isNegative() && (cursorIndex() == 1 || !operand->hasValue());
    operand->enterWithDigit(
        removesSign ? QVCalculatorOperatorTypeDigitNegative : QVCalculatorOperatorTypeBackspace,
        maxDigitsVisible, adjustedCursorPosition());
    if (m_isInEditMode) {
        // Back by what the text lost: the character, and a grouping separator that went with it.
        setCursorIndex(saturatingSubtract(cursorIndex(), lengthBefore - characters(operand->currentValue())));
    }
    auto equation = this->equation();
    const auto& repeatable = equation->repeatableOperator();
    if (operand->number().isZero() && equation->count() < 2 && repeatable) {
        auto type = repeatable->operatorType();
        tell([&](QVAbacorDelegate& delegate) { delegate.abacorBinaryOperatorSelected(*this, type); });
    }
}

bool QVAbacor::removalWouldJoinGroups(std::int64_t index) const
{
    // Only an operator or parenthesis with items on both sides and a "(" after it: without it, a
    // number or ")" before it would meet that "(" (2×(3 would become 2(3, which calculates 3).
    auto item = equationItemAtIndex(index);
    if (!item || isNumber(item.get()))
        return false;
    auto left = equationItemAtIndex(index - 1);
    auto right = equationItemAtIndex(index + 1);
    return hasType(right, QVCalculatorOperatorTypeParenthesesOpen)
        && (isNumber(left.get()) || hasType(left, QVCalculatorOperatorTypeParenthesesClose));
}

void QVAbacor::removeNonNumberOperatorAt(std::int64_t index)
{
    auto equation = this->equation();
    auto item = equationItemAtIndex(index);
    if (!item || removalWouldJoinGroups(index))
        return;
    const auto lastIndex = static_cast<std::int64_t>(equation->count()) - 1;
    if (index == lastIndex) {
        equation->removeItemAtIndex(index);
        std::int64_t before = index < 2 ? 0 : index - 1;
        setEditingIndex({ before, maxOffsetForItemAtIndex(before) });
        equation->reopen();
        return;
    }
    auto right = equationItemAtIndex(index + 1);
    // Before a number, the operators and parentheses right before the item go with it, back to the
    // number they follow (which then joins the one after) or to the start: all in one step, however
    // many there are.
    std::int64_t first = index;
    if (isNumber(right.get())) {
        while (first >= 1 && !isNumber(equationItemAtIndex(first - 1).get()))
            --first;
    }
    equation->removeItemsInRange(first, index);
    auto left = equationItemAtIndex(first - 1);
    auto leftNumber = asNumberInput(left);
    auto rightNumber = asNumberInput(right);
    AbacorIndex cursor = editingIndex();
    if (leftNumber && rightNumber) {
        // The numbers on both sides meet: they become one, the cursor between their digits.
        auto joined = joinedNumberOperator(*leftNumber, *rightNumber);
        equation->replaceItemAtIndex(first, joined);
        equation->removeItem(left);
        equation->removeItem(right);
        cursor = cursor.indexWithOffset(maxOffsetFor(joined.get()) - characters(unsignedText(*rightNumber)));
    } else {
        equation->removeItemAtIndex(first);
    }
    // One item left for the item and for each one that went with it.
    std::int64_t removedBefore = index - first + 1;
    setEditingIndex(cursor.indexWithItemIndex(std::max<std::int64_t>(cursor.itemIndex() - removedBefore, 0)));
    equation->reopen();
}

std::shared_ptr<QVCalculatorOperatorNumberInput> QVAbacor::joinedNumberOperator(
    const QVCalculatorOperatorNumberInput& left, const QVCalculatorOperatorNumberInput& right)
{
    DecimalNumber leftNumber = left.number();
    // Only the right number's separator survives.
    if (left.hasDecimalPart() && right.hasDecimalPart())
        leftNumber = leftNumber.multiplyingByPowerOf10(
            static_cast<short>(left.editableNumber().numberOfFractionalDigits()));
    std::string rightText = right.number().description();
    if (!rightText.empty() && rightText.front() == '-')
        rightText.erase(0, 1);
    std::string text = leftNumber.description() + rightText;
    return QVCalculatorOperatorNumberInput::create(DecimalNumber(std::string_view { text }));
}

void QVAbacor::handleDigitClearWithMaxDigitsVisible(std::int64_t maxDigitsVisible)
{
    // Unary operators after the number go, as a backspace each would take them, then the number is
    // cleared: a loop, since an equation from outside may hold any number of them.
    for (;;) {
        auto equation = this->equation();
        std::shared_ptr<EquationItem> target = m_isInEditMode ? selectedEquationItem() : nullptr;
        if (!target)
            target = equation->topItem();
        if (!target)
            return;
        if (isOperator(target) && itemPrecedence(target.get()) == QVCalculatorOperatorPrecedence::unary) {
            // A backspace that was refused ends it (C would otherwise try again for ever).
            if (!removeUnaryOperatorsForClear(maxDigitsVisible))
                return;
            continue;
        }
        if (isNumber(target.get())) {
            equation->replaceItem(target, QVCalculatorOperatorNumberInput::create());
            if (cursorIndex() > 1)
                setCursorIndex(1);
            equation->updateIntermediateResultToLastNumberInput();
            performDigitClearDelegate();
            return;
        }
        handleBackspaceOperatorWithMaxDigitsVisible(maxDigitsVisible);
        return;
    }
}

bool QVAbacor::removeUnaryOperatorsForClear(std::int64_t maxDigitsVisible)
{
    auto equation = this->equation();
    const auto count = static_cast<std::int64_t>(equation->count());
    const std::int64_t last = m_isInEditMode ? selectedEquationItemIndex() : count - 1;
    auto isUnary = [&](std::int64_t index) {
        auto item = equationItemAtIndex(index);
        return isOperator(item) && itemPrecedence(item.get()) == QVCalculatorOperatorPrecedence::unary;
    };
    auto right = equationItemAtIndex(saturatingAdd(last, 1));
    // One backspace each would take the run of unary operators that ends at the target, from its
    // end, when each of them simply goes: at the end of the list, or before anything but a number.
    // Other cases (a number after them, the refusals) are one ordinary backspace.
    const bool simple = isUnary(last) && !(m_isInEditMode && editingIndex().isZero())
        && !isConstantNumber(right) && (!right || !isNumber(right.get()));
    if (!simple) {
        handleBackspaceOperatorWithMaxDigitsVisible(maxDigitsVisible);
        return this->equation() == equation && static_cast<std::int64_t>(equation->count()) < count;
    }
    std::int64_t first = last;
    while (first >= 1 && isUnary(first - 1))
        --first;
    // The first of the run stays when its going would leave a number or ")" right before a "(".
    auto beforeRun = equationItemAtIndex(first - 1);
    if (hasType(right, QVCalculatorOperatorTypeParenthesesOpen)
        && (isNumber(beforeRun.get()) || hasType(beforeRun, QVCalculatorOperatorTypeParenthesesClose))) {
        if (first == last)
            return false;
        ++first;
    }

    // The cursor as the backspaces would leave it, one item further left each. While the items
    // from `at` on are gone, item `index` of the list is the original item `index` before `at` and
    // the one after the run from there on.
    auto itemAfterRemoval = [&](std::int64_t index, std::int64_t at) {
        return equationItemAtIndex(index < at ? index : index + last - at + 1);
    };
    AbacorIndex cursor = editingIndex();
    for (std::int64_t at = last; at >= first; --at) {
        auto item = equationItemAtIndex(at);
        if (!right) {
            std::int64_t before = at < 2 ? 0 : at - 1;
            // Only the last of these offsets stays.
            cursor = { before, at == first ? maxOffsetFor(itemAfterRemoval(before, at).get()) : 1 };
        } else if (cursor.itemIndex() >= 1) {
            cursor = cursor.indexByAddingItemIndex(-1);
        }
        auto selected = itemAfterRemoval(cursor.itemIndex(), at);
        if (cursor.isZero() && !isNumber(selected.get()))
            cursor = cursor.indexByAddingOffset(1);
        if (cursor.offset() == 0 && hasType(item, QVCalculatorOperatorTypePercentage))
            cursor = cursor.indexWithOffset(maxOffsetFor(selected.get()));
    }
    equation->reopen();
    equation->removeItemsInRange(first, last + 1);
    setEditingIndex(cursor);
    // Outside edit mode each backspace that takes a function solves the running value again: the
    // last one solves what is left.
    if (!m_isInEditMode)
        equation->calculateIntermediateResult();
    equation->dropRemovedRepeatableOperator();
    if (m_isInEditMode) {
        for (std::int64_t at = last; at >= first; --at)
            tell([&](QVAbacorDelegate& delegate) { delegate.abacorPressedBackspaceInEditMode(*this); });
    }
    return true;
}

} // namespace Abacor
