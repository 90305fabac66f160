#include "Abacor/Sources/Engine/Core/QVAbacor.h"

#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Operators/EngineeringExponentOperator.h"
#include "Abacor/Operators/MultiplicationOperator.h"
#include "Abacor/Operators/OperatorFactory.h"
#include "Abacor/Shared/LogBridge.h"
#include "Abacor/Solver/SolverItems.h"
#include "Abacor/Sources/Engine/Core/EquationShape.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Abacor/Sources/WatchSupport/WatchStateSynchronizer.h"
#include "Platform/Foundation/Dates/Date.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/WatchConnectivity/Session.h"

#include <algorithm>

namespace Abacor {

using Foundation::DecimalNumber;

namespace {

const Foundation::RuntimeClassRegistration s_runtimeClass("QVAbacor", [] { return QVAbacor::create(); });

bool isConstantItem(const std::shared_ptr<EquationItem>& item)
{
    const Operand* operand = asOperand(item.get());
    return operand && operand->isConstant();
}

bool isReadOnlyItem(const std::shared_ptr<EquationItem>& item)
{
    const auto* number = asNumberInput(item.get());
    return number && number->isReadOnly();
}

using SolverItems::isClosingParenthesis;
using SolverItems::isOpeningParenthesis;

// The number M+ or M- took: read-only, and no constant.
bool isMemoryTakenNumber(const std::shared_ptr<EquationItem>& item)
{
    return isReadOnlyItem(item) && !isConstantItem(item);
}

// A number with a value of its own: digits typed, a constant, a result continued from.
bool isEnteredNumber(const std::shared_ptr<EquationItem>& item)
{
    if (isConstantItem(item))
        return true;
    const auto* number = asNumberInput(item.get());
    return number && number->hasValue() && !isMemoryTakenNumber(item);
}

} // namespace

const std::shared_ptr<QVAbacor>& QVAbacor::sharedInstance()
{
    static const std::shared_ptr<QVAbacor> instance = create();
    return instance;
}

std::shared_ptr<QVAbacor> QVAbacor::create(std::shared_ptr<WatchStateSynchronizer> synchronizer)
{
    auto engine = std::make_shared<QVAbacor>(Token {});
    engine->m_watchStateSynchronizer
        = synchronizer ? std::move(synchronizer) : WatchStateSynchronizer::create();
    engine->m_engineState->setCurrentEquation(QVCalculatorEquation::calculatorEquationWithAbacor(engine));
    engine->m_editingIndex = engine->lastPossibleIndex();
    engine->m_watchStateSynchronizer->setDelegate(engine);
    return engine;
}

QVAbacor::QVAbacor(Token)
    : m_operatorFactory(OperatorFactory::create())
    , m_engineState(QVAbacorState::create())
{ }

QVAbacor::~QVAbacor() = default;

const std::shared_ptr<QVCalculatorEquation>& QVAbacor::equation() const
{
    return m_engineState->currentEquation();
}

void QVAbacor::startNewEquation()
{
    m_engineState->setCurrentEquation(QVCalculatorEquation::calculatorEquationWithAbacor(shared_from_this()));
    followNewEquation();
}

void QVAbacor::startNewEquation(const EquationItems& items)
{
    m_engineState->setCurrentEquation(
        QVCalculatorEquation::calculatorEquationWithAbacor(shared_from_this(), items));
    followNewEquation();
}

void QVAbacor::followNewEquation()
{
    // In edit mode the cursor of the old equation would point past the new one, where no key
    // lands: it goes where the new equation takes input.
    if (m_isInEditMode)
        setEditingIndex(lastPossibleIndex());
}

void QVAbacor::startEquationFromResult()
{
    auto result = equation()->result();
    if (result)
        startNewEquation(EquationItems { result });
    else
        startNewEquation();
}

Foundation::Date QVAbacor::inputStamp() const
{
    // The stamp tells which of two devices' states is the later one. While a watch is reachable its
    // state may arrive any moment, stamped with its own key's time: a key's stamp is then never
    // earlier than the key (the coarse clock is up to a tick behind, and an older watch state would
    // replace the newer one). Otherwise a tick's precision serves, at a fraction of the cost of a
    // precise read (on a virtual machine's clock above all), which is taken at every key.
    const auto& session = m_watchStateSynchronizer->session();
    return session && session->isReachable() ? Foundation::Date::now() : Foundation::Date::coarseNow();
}

void QVAbacor::clearRepeatMemory()
{
    m_repeatableLastEquation = false;
    m_repeatableNumberInput = nullptr;
    m_repeatableOperator = nullptr;
}

void QVAbacor::performOperatorType(QVCalculatorOperatorType type, std::int64_t maxDigitsVisible)
{
    DelegateScope scope(*this);
    m_engineState->setLastUpdate(inputStamp());
    // A not-a-number value still there (a restored state, say) is not built upon.
    if (stateHasIntermediateResultAndNotANumber(m_engineState.get()))
        reset();
    tell([&](QVAbacorDelegate& delegate) { delegate.abacorReleasePressedOperatorButtons(*this); });
    if (type == QVCalculatorOperatorTypeAllClear)
        tell([&](QVAbacorDelegate& delegate) { delegate.abacorAllClearExecuted(*this); });
    if (m_isInEditMode)
        equation()->reopen();

    try {
        if (m_isInEditMode && editsAtCursor(type))
            dispatchKeepingShape(type, maxDigitsVisible);
        else
            dispatch(type, maxDigitsVisible);
        // An edit at the cursor changes what the open equation's running value is: solved again,
        // it is what shows once edit mode ends and what "=" completes a last operator with.
        if (m_isInEditMode && !equation()->isClosed() && (editsAtCursor(type) || isDigitEntryKey(type)))
            equation()->calculateIntermediateResult();
    } catch (...) {
        // Whatever the arithmetic or the lists raised: the host sees not-a-number, never the failure.
        LogBridge::error("Exception happened, resetting abacor.");
        reset();
        equation()->addItem(QVCalculatorOperatorNumberInput::create(DecimalNumber::notANumber()));
    }

    if (stateHasIntermediateResultAndNotANumber(m_engineState.get())) {
        handleInvalidNumber();
        reset();
        return;
    }
    m_watchStateSynchronizer->pushAbacorState();
    broadcastCurrentValue();
}

bool QVAbacor::isDigitEntryKey(QVCalculatorOperatorType type)
{
    return (isDigitOperator(type) && type != QVCalculatorOperatorTypeBackspace)
        || type == QVCalculatorOperatorTypeTripleZero || type == QVCalculatorOperatorTypeDoubleZero;
}

bool QVAbacor::editsAtCursor(QVCalculatorOperatorType type)
{
    // The digit-entry keys change a number, or put one where one may stand; modes, memory, the
    // cursor and "=" leave the items as they are. A raw value outside the types is added as an item.
    if (!isQVCalculatorOperatorType(type))
        return true;
    switch (type) {
    case QVCalculatorOperatorTypeDigitZero:
    case QVCalculatorOperatorTypeDigitOne:
    case QVCalculatorOperatorTypeDigitTwo:
    case QVCalculatorOperatorTypeDigitThree:
    case QVCalculatorOperatorTypeDigitFour:
    case QVCalculatorOperatorTypeDigitFive:
    case QVCalculatorOperatorTypeDigitSix:
    case QVCalculatorOperatorTypeDigitSeven:
    case QVCalculatorOperatorTypeDigitEight:
    case QVCalculatorOperatorTypeDigitNine:
    case QVCalculatorOperatorTypeDigitDot:
    case QVCalculatorOperatorTypeDigitNegative:
    case QVCalculatorOperatorTypeTripleZero:
    case QVCalculatorOperatorTypeDoubleZero:
    case QVCalculatorOperatorTypeResult:
    case QVCalculatorOperatorTypeEditLeft:
    case QVCalculatorOperatorTypeEditRight:
    case QVCalculatorOperatorTypeArrowRight:
    case QVCalculatorOperatorTypeArrowLeft:
    case QVCalculatorOperatorTypeArrowRightLeft:
    case QVCalculatorOperatorTypeArrowUpDown:
    case QVCalculatorOperatorTypeAllClear:
    case QVCalculatorOperatorTypeMemoryClear:
    case QVCalculatorOperatorTypeMemoryAddition:
    case QVCalculatorOperatorTypeMemorySubtraction:
    case QVCalculatorOperatorTypeSwitch2nd:
    case QVCalculatorOperatorTypeSwitchToRad:
    case QVCalculatorOperatorTypeSwitchToDeg:
        return false;
    case QVCalculatorOperatorTypeMemoryRead:
    case QVCalculatorOperatorTypeBackspace:
    case QVCalculatorOperatorTypeDigitClear:
    case QVCalculatorOperatorTypeParenthesesOpen:
    case QVCalculatorOperatorTypeParenthesesClose:
    case QVCalculatorOperatorTypeNumberInput:
    case QVCalculatorOperatorTypeAddition:
    case QVCalculatorOperatorTypeSubtraction:
    case QVCalculatorOperatorTypeMultiplication:
    case QVCalculatorOperatorTypeDivision:
    case QVCalculatorOperatorTypePercentage:
    case QVCalculatorOperatorTypeAdditivePercentage:
    case QVCalculatorOperatorTypeSin:
    case QVCalculatorOperatorTypeCos:
    case QVCalculatorOperatorTypeTan:
    case QVCalculatorOperatorTypeHyperbolicSin:
    case QVCalculatorOperatorTypeHyperbolicCos:
    case QVCalculatorOperatorTypeHyperbolicTan:
    case QVCalculatorOperatorTypeArcSin:
    case QVCalculatorOperatorTypeArcCos:
    case QVCalculatorOperatorTypeArcTan:
    case QVCalculatorOperatorTypeArcHyperbolicSin:
    case QVCalculatorOperatorTypeArcHyperbolicCos:
    case QVCalculatorOperatorTypeArcHyperbolicTan:
    case QVCalculatorOperatorTypeSquareRoot:
    case QVCalculatorOperatorTypeCubicRoot:
    case QVCalculatorOperatorTypeNthRoot:
    case QVCalculatorOperatorTypeSquare:
    case QVCalculatorOperatorTypeCubic:
    case QVCalculatorOperatorTypeNthExponent:
    case QVCalculatorOperatorTypePowerOfTen:
    case QVCalculatorOperatorTypePowerOfE:
    case QVCalculatorOperatorTypePowerOfTwo:
    case QVCalculatorOperatorTypeEngineeringExponent:
    case QVCalculatorOperatorTypeNaturalLogarithm:
    case QVCalculatorOperatorTypeCommonLogarithm:
    case QVCalculatorOperatorTypeBinaryLogarithm:
    case QVCalculatorOperatorTypeMultiplicativeInverse:
    case QVCalculatorOperatorTypeFactorial:
    case QVCalculatorOperatorTypeConstantPi:
    case QVCalculatorOperatorTypeConstantNaturalExponent:
    case QVCalculatorOperatorTypeConstantRandom:
    case QVCalculatorOperatorTypeNone:
        return true;
    }
    return true;
}

void QVAbacor::dispatchKeepingShape(QVCalculatorOperatorType type, std::int64_t maxDigitsVisible)
{
    auto equation = this->equation();
    auto before = equation->snapshot();
    const AbacorIndex cursor = m_editingIndex;
    dispatch(type, maxDigitsVisible);
    // The key is refused when it leaves what no one could type ("×" right after "(", a ")" with no
    // "(" before it, two binary operators side by side): all of it is put back.
    if (this->equation() != equation
        || !EquationShape::firstMisplacedItem(equation->items(), equation->isClosed()))
        return;
    equation->restore(std::move(before));
    setEditingIndex(cursor);
}

void QVAbacor::dispatch(QVCalculatorOperatorType type, std::int64_t maxDigitsVisible)
{
    // The operator keys, and the items that are no key (NumberInput, None): the factory makes the
    // item, or none.
    auto addOperatorKey = [&] {
        if (m_isInEditMode)
            addOperatorInEditMode(type);
        else
            addOperator(type);
    };
    // A raw value outside the types is taken as one of those, and makes no item.
    if (!isQVCalculatorOperatorType(type)) {
        addOperatorKey();
        return;
    }
    switch (type) {
    case QVCalculatorOperatorTypeMemoryClear:
    case QVCalculatorOperatorTypeMemoryAddition:
    case QVCalculatorOperatorTypeMemorySubtraction:
    case QVCalculatorOperatorTypeMemoryRead:
        handleMemoryOperator(type);
        return;
    case QVCalculatorOperatorTypeSwitch2nd:
        m_engineState->toggleSecondMode();
        tell([&](QVAbacorDelegate& delegate) {
            delegate.abacorMode2ndIsEnabled(*this, m_engineState->isSecondModeEnabled());
        });
        return;
    case QVCalculatorOperatorTypeSwitchToRad:
    case QVCalculatorOperatorTypeSwitchToDeg:
        m_engineState->setDegModeEnabled(type == QVCalculatorOperatorTypeSwitchToDeg);
        tell([&](QVAbacorDelegate& delegate) {
            delegate.abacorDegModeIsEnabled(*this, m_engineState->isDegModeEnabled());
        });
        return;
    case QVCalculatorOperatorTypeAllClear:
        reset();
        return;
    case QVCalculatorOperatorTypeResult:
        resultPressed();
        return;
    case QVCalculatorOperatorTypeConstantPi:
    case QVCalculatorOperatorTypeConstantNaturalExponent:
    case QVCalculatorOperatorTypeConstantRandom:
        if (equation()->isClosed())
            startNewEquation();
        handleConstantOperator(type);
        return;
    case QVCalculatorOperatorTypeDigitZero:
    case QVCalculatorOperatorTypeDigitOne:
    case QVCalculatorOperatorTypeDigitTwo:
    case QVCalculatorOperatorTypeDigitThree:
    case QVCalculatorOperatorTypeDigitFour:
    case QVCalculatorOperatorTypeDigitFive:
    case QVCalculatorOperatorTypeDigitSix:
    case QVCalculatorOperatorTypeDigitSeven:
    case QVCalculatorOperatorTypeDigitEight:
    case QVCalculatorOperatorTypeDigitNine:
    case QVCalculatorOperatorTypeDigitDot:
    case QVCalculatorOperatorTypeDigitNegative:
    case QVCalculatorOperatorTypeTripleZero:
    case QVCalculatorOperatorTypeDoubleZero:
    case QVCalculatorOperatorTypeArrowRight:
    case QVCalculatorOperatorTypeArrowLeft:
    case QVCalculatorOperatorTypeArrowRightLeft:
    case QVCalculatorOperatorTypeArrowUpDown:
        if (equation()->isClosed() && !m_isInEditMode) {
            // After a result a digit starts afresh; the sign change negates the result.
            if (type == QVCalculatorOperatorTypeDigitNegative)
                startEquationFromResult();
            else
                startNewEquation();
        }
        handleDigitOperator(type, maxDigitsVisible);
        return;
    case QVCalculatorOperatorTypeBackspace:
        if (equation()->isClosed() && !m_isInEditMode)
            startNewEquation();
        handleBackspaceOperatorWithMaxDigitsVisible(maxDigitsVisible);
        return;
    case QVCalculatorOperatorTypeDigitClear:
        // After a result C starts afresh, as a digit does: clearing a number of the closed
        // equation would leave it showing a result that is not its items'.
        if (equation()->isClosed() && !m_isInEditMode)
            startNewEquation();
        handleDigitClearWithMaxDigitsVisible(maxDigitsVisible);
        return;
    case QVCalculatorOperatorTypeEditLeft:
        editLeftPressed();
        return;
    case QVCalculatorOperatorTypeEditRight:
        editRightPressed();
        return;
    case QVCalculatorOperatorTypeParenthesesOpen:
    case QVCalculatorOperatorTypeParenthesesClose:
    case QVCalculatorOperatorTypeNumberInput:
    case QVCalculatorOperatorTypeAddition:
    case QVCalculatorOperatorTypeSubtraction:
    case QVCalculatorOperatorTypeMultiplication:
    case QVCalculatorOperatorTypeDivision:
    case QVCalculatorOperatorTypePercentage:
    case QVCalculatorOperatorTypeAdditivePercentage:
    case QVCalculatorOperatorTypeSin:
    case QVCalculatorOperatorTypeCos:
    case QVCalculatorOperatorTypeTan:
    case QVCalculatorOperatorTypeHyperbolicSin:
    case QVCalculatorOperatorTypeHyperbolicCos:
    case QVCalculatorOperatorTypeHyperbolicTan:
    case QVCalculatorOperatorTypeArcSin:
    case QVCalculatorOperatorTypeArcCos:
    case QVCalculatorOperatorTypeArcTan:
    case QVCalculatorOperatorTypeArcHyperbolicSin:
    case QVCalculatorOperatorTypeArcHyperbolicCos:
    case QVCalculatorOperatorTypeArcHyperbolicTan:
    case QVCalculatorOperatorTypeSquareRoot:
    case QVCalculatorOperatorTypeCubicRoot:
    case QVCalculatorOperatorTypeNthRoot:
    case QVCalculatorOperatorTypeSquare:
    case QVCalculatorOperatorTypeCubic:
    case QVCalculatorOperatorTypeNthExponent:
    case QVCalculatorOperatorTypePowerOfTen:
    case QVCalculatorOperatorTypePowerOfE:
    case QVCalculatorOperatorTypePowerOfTwo:
    case QVCalculatorOperatorTypeEngineeringExponent:
    case QVCalculatorOperatorTypeNaturalLogarithm:
    case QVCalculatorOperatorTypeCommonLogarithm:
    case QVCalculatorOperatorTypeBinaryLogarithm:
    case QVCalculatorOperatorTypeMultiplicativeInverse:
    case QVCalculatorOperatorTypeFactorial:
    case QVCalculatorOperatorTypeNone:
        addOperatorKey();
        return;
    }
}

void QVAbacor::handleDigitOperator(QVCalculatorOperatorType type, std::int64_t maxDigitsVisible)
{
    if (type == QVCalculatorOperatorTypeDigitClear) {
        handleDigitClearWithMaxDigitsVisible(maxDigitsVisible);
        return;
    }
    // The state's own reference, no share of it: nothing here replaces the equation, and it is not
    // read after the callbacks.
    const auto& equation = this->equation();
    auto current = m_isInEditMode ? selectedEquationItem() : equation->topItem();
    if (!current)
        return;

    // After a function of one operand the sign has nothing to change, as after ")": the function's
    // operand stands before it.
    if (type == QVCalculatorOperatorTypeDigitNegative && !m_isInEditMode && isOperator(current)
        && !itemIsBinaryOperator(current.get()))
        return;
    std::shared_ptr<QVCalculatorOperatorNumberInput> target;
    if (isOperand(current)) {
        target = digitTargetInNumber(type, current);
    } else if (equation->count() == 2 && !itemIsBinaryOperator(current.get())
        && itemIsRepeatable(current.get())) {
        // A unary function after a first number: a digit types a new first number instead.
        auto first = equation->itemAtIndex(0);
        if (isOperand(first)) {
            equation->removeItem(current);
            target = asNumberInput(first);
            if (target)
                target->reset();
            equation->resetRepeatableNumberInput();
        } else {
            target = QVCalculatorOperatorNumberInput::create();
            equation->addItem(target);
        }
    } else if (m_isInEditMode) {
        // Beside a percentage (of either kind: the reducer makes most of them additive) a digit has
        // no place.
        auto currentType = current->operatorType();
        if ((currentType == QVCalculatorOperatorTypePercentage
                || currentType == QVCalculatorOperatorTypeAdditivePercentage)
            && cursorIndex() <= 1 && isNumericDigitOperator(type)) {
            performDigitOperatorDelegate(type);
            return;
        }
        bool startsNumber = false;
        target = digitTargetBesideItemInEditMode(type, startsNumber);
        if (!target)
            return;
        if (startsNumber) {
            // Its first key, with the cursor behind what it shows ("4", "0.", "-0").
            target->enterWithDigit(type, maxDigitsVisible, 0);
            const auto& items = equation->items();
            auto found = std::find(items.begin(), items.end(), target);
            setEditingIndex({ found - items.begin(), maxOffsetFor(target.get()) });
            performDigitOperatorDelegate(type);
            return;
        }
    } else {
        // After ")" a number is multiplied, as a constant after a number is; a sign has nothing to
        // change there.
        if (isClosingParenthesis(current)) {
            if (type == QVCalculatorOperatorTypeDigitNegative)
                return;
            equation->addItem(MultiplicationOperator::create());
        }
        target = QVCalculatorOperatorNumberInput::create();
        equation->addItem(target);
    }

    if (target) {
        if (m_isInEditMode) {
            insertDigitInEditMode(type, maxDigitsVisible, target);
        } else {
            if (keyLeavesExponentRange(target, type, maxDigitsVisible, -1))
                return;
            target->enterWithDigit(type, maxDigitsVisible, -1);
            // While a number is typed the running value is that number, also in an equation
            // reopened by edit mode, whose running value was solved from its items.
            if (equation->intermediateResult() != target)
                equation->updateIntermediateResultToLastNumberInput();
        }
    }
    performDigitOperatorDelegate(type);
}

bool QVAbacor::keyLeavesExponentRange(const std::shared_ptr<QVCalculatorOperatorNumberInput>& number,
    QVCalculatorOperatorType type, std::int64_t maxDigitsVisible, std::int64_t insertAt) const
{
    // From the end: outside edit mode the number is the last item, and mostly no exponent (each
    // number is marked as one, or not, when the items are read).
    const auto& items = equation()->items();
    if (!items.empty() && items.back() == number && !number->isExponent())
        return false;
    auto found = std::find(items.rbegin(), items.rend(), number);
    if (found == items.rend() || std::next(found) == items.rend()
        || !SolverItems::hasType(*std::next(found), QVCalculatorOperatorTypeEngineeringExponent))
        return false;
    auto trial = number->typedCopy();
    trial->enterWithDigit(type, maxDigitsVisible, insertAt);
    return !EngineeringExponentOperator::holdsExponent(trial->number());
}

std::shared_ptr<QVCalculatorOperatorNumberInput> QVAbacor::digitTargetInNumber(
    QVCalculatorOperatorType type, const std::shared_ptr<EquationItem>& number)
{
    // A sign change applies to a read-only number too.
    if (type == QVCalculatorOperatorTypeDigitNegative || !isReadOnlyItem(number))
        return asNumberInput(number);
    // A read-only number (a constant, the number M+ or M- took) is not typed into: a new number
    // follows a constant outside edit mode, and takes the place of any other.
    auto equation = this->equation();
    auto fresh = QVCalculatorOperatorNumberInput::create();
    if (m_isInEditMode) {
        // By position: a list read from outside may hold one object in several places.
        std::int64_t index = selectedEquationItemIndex();
        equation->replaceItemAtIndex(index, fresh);
        if (!isConstantItem(number))
            setEditingIndex({ index, maxOffsetFor(fresh.get()) });
    } else if (isConstantItem(number)) {
        equation->insertItem(MultiplicationOperator::create(), static_cast<std::int64_t>(equation->count()));
        equation->addItem(fresh);
    } else {
        equation->removeLastItem();
        equation->addItem(fresh);
    }
    return fresh;
}

std::shared_ptr<QVCalculatorOperatorNumberInput> QVAbacor::digitTargetBesideItemInEditMode(
    QVCalculatorOperatorType type, bool& startsNumber)
{
    auto equation = this->equation();
    const std::int64_t index = selectedEquationItemIndex();
    // Where a new number goes: before the selected item with the cursor at its start, else after it.
    const std::int64_t at = cursorIndex() == 0 ? index : index + 1;
    auto before = equationItemAtIndex(at - 1);
    auto after = equationItemAtIndex(at);
    if (isOperand(before) && (!isConstantItem(before) || type == QVCalculatorOperatorTypeDigitNegative)) {
        // At the start of an operator the cursor stands right behind the number before it (a
        // constant takes only the sign there; a digit after it starts a number of its own).
        setEditingIndex({ at - 1, maxOffsetFor(before.get()) });
        return digitTargetInNumber(type, before);
    }
    if (isOperand(after) && !isConstantItem(after)) {
        if (!isReadOnlyItem(after) || type == QVCalculatorOperatorTypeDigitNegative)
            return asNumberInput(after); // the digit goes in front of it
        auto fresh = QVCalculatorOperatorNumberInput::create();
        equation->replaceItemAtIndex(at, fresh);
        startsNumber = true;
        return fresh;
    }
    // A ")", a constant and a unary operator end an operand: a new number after them is multiplied.
    const bool endsOperand = isClosingParenthesis(before) || isOperand(before)
        || (isOperator(before) && !itemIsBinaryOperator(before.get()));
    if (type == QVCalculatorOperatorTypeDigitNegative && endsOperand)
        return nullptr;
    // A new number, multiplied with what ends an operand before it and a "(" or a constant after it.
    auto fresh = QVCalculatorOperatorNumberInput::create();
    std::int64_t position = at;
    if (endsOperand)
        equation->insertItem(MultiplicationOperator::create(), position++);
    equation->insertItem(fresh, position);
    if (isOpeningParenthesis(after) || isOperand(after))
        equation->insertItem(MultiplicationOperator::create(), position + 1);
    startsNumber = true;
    return fresh;
}

void QVAbacor::performDigitOperatorDelegate(QVCalculatorOperatorType type)
{
    if (type == QVCalculatorOperatorTypeDigitClear)
        performDigitClearDelegate();
    else if (isNumericDigitOperator(type))
        tell([&](QVAbacorDelegate& delegate) { delegate.abacorNumericDigitPressed(*this, type); });
}

void QVAbacor::performDigitClearDelegate()
{
    tell([&](QVAbacorDelegate& delegate) { delegate.abacorClearExecuted(*this); });
    const auto& repeatable = equation()->repeatableOperator();
    if (repeatable && repeatable->isBinaryOperator()) {
        auto repeatableType = repeatable->operatorType();
        tell([&](QVAbacorDelegate& delegate) {
            delegate.abacorBinaryOperatorSelected(*this, repeatableType);
        });
    }
}

void QVAbacor::addOperator(QVCalculatorOperatorType type)
{
    // A type the factory does not make is no key at all: it leaves even a closed equation as it is.
    auto item = m_operatorFactory->createOperator(type);
    if (!item)
        return;
    const bool fromResult = equation()->isClosed() && !m_isInEditMode;
    // A function of one operand (a percentage too) acts on what stands before it: right after "("
    // nothing does yet.
    if (!fromResult && isOperator(item) && !itemIsBinaryOperator(item.get())
        && isOpeningParenthesis(equation()->topItem()))
        return;
    if (type == QVCalculatorOperatorTypeParenthesesOpen
        && equation()->getNumberOfOpenParentheses() >= EquationShape::maximumDepth)
        return;
    if (fromResult)
        startEquationFromResult();
    auto equation = this->equation();
    // "(" multiplies what ends an operand before it: a ")", a function of one operand, the result
    // an equation continues from and a number typed in this equation. Otherwise the "(" goes in
    // front of the number: an empty number (the 0 of a new equation, a cleared number) and the
    // number M+ or M- took, which the next digit replaces.
    if (type == QVCalculatorOperatorTypeParenthesesOpen) {
        const auto& last = equation->topItem();
        if (isClosingParenthesis(last) || (isOperator(last) && !itemIsBinaryOperator(last.get()))
            || (fromResult && isOperand(last)) || isEnteredNumber(last))
            equation->addItem(MultiplicationOperator::create());
    }
    equation->addItem(item);
    equation->calculateIntermediateResult();
    if (const auto& value = equation->intermediateResult())
        currentValueHasChangedTo(value, true);
    if (itemIsBinaryOperator(item.get())) {
        auto itemType = item->operatorType();
        tell([&](QVAbacorDelegate& delegate) { delegate.abacorBinaryOperatorSelected(*this, itemType); });
    }
    clearRepeatMemory();
}

void QVAbacor::resultPressed()
{
    if (m_isInEditMode) {
        handleResultPressedInEditMode();
        return;
    }
    if (equation()->isClosed() && !handleResultPressedOnClosedEquation())
        return;
    auto equation = this->equation();
    equation->setNumberOfDecimalPlaces(m_engineState->numberOfDecimalPlaces());
    equation->close();
    tell([&](QVAbacorDelegate& delegate) { delegate.abacorEquationisFinished(*this, *equation); });
    // Taken once, at the first "=", and kept through further presses: 2 + 3 = = = is 5, 8, 11.
    if (!m_repeatableLastEquation) {
        m_repeatableLastEquation = true;
        m_repeatableNumberInput = equation->repeatableNumberInput();
        m_repeatableOperator = equation->repeatableOperator();
    }
}

bool QVAbacor::handleResultPressedOnClosedEquation()
{
    auto result = equation()->result();
    if (!result || result->isNotANumber())
        return false;
    startNewEquation(EquationItems { result });
    if (m_repeatableLastEquation && m_repeatableOperator && m_repeatableOperator->isRepeatable()) {
        auto equation = this->equation();
        equation->addItem(m_repeatableOperator->copy());
        if (m_repeatableOperator->isBinaryOperator() && m_repeatableNumberInput)
            equation->addItem(m_repeatableNumberInput->copy());
    }
    return true;
}

void QVAbacor::handleMemoryOperator(QVCalculatorOperatorType type)
{
    auto equation = this->equation();
    if (type == QVCalculatorOperatorTypeMemoryClear) {
        m_engineState->setMemoryNumberInput(QVCalculatorOperatorNumberInput::create());
        tell([&](QVAbacorDelegate& delegate) { delegate.abacorMemoryClearExecuted(*this); });
        return;
    }
    if (type == QVCalculatorOperatorTypeMemoryRead) {
        pasteNumberInput(m_engineState->memoryNumberInput(), memoryReadDecimals);
        return;
    }
    if (type != QVCalculatorOperatorTypeMemoryAddition && type != QVCalculatorOperatorTypeMemorySubtraction)
        return; // not a memory key
    // M+ and M-. The value shown: the result of a closed equation, else the running value. An error
    // adds nothing: the memory keeps what it holds.
    std::shared_ptr<Operand> value = result() ? result() : equation->intermediateResult();
    DecimalNumber amount = value ? value->number() : DecimalNumber::zero();
    if (amount.isNaN())
        return;
    DecimalNumber memory = m_engineState->memoryNumberInput()->number();
    // Exact, and raising: an overflow ends the key in the guard, as not-a-number.
    DecimalNumber sum
        = type == QVCalculatorOperatorTypeMemoryAddition ? memory.adding(amount) : memory.subtracting(amount);
    auto stored = QVCalculatorOperatorNumberInput::create(sum);
    stored->setIsReadOnly(true);
    m_engineState->setMemoryNumberInput(stored);
    // The next digit starts a new number.
    if (auto last = asNumberInput(equation->topItem()))
        last->setIsReadOnly(true);
    tell([&](QVAbacorDelegate& delegate) { delegate.abacorMemoryHasValue(*this); });
}

void QVAbacor::handleConstantOperator(QVCalculatorOperatorType type)
{
    if (m_isInEditMode) {
        handleConstantOperatorInEditMode(type);
        return;
    }
    auto constant = QVCalculatorOperatorNumberInput::createWithConstantOperatorType(type);
    auto equation = this->equation();
    auto last = equation->topItem();
    // The constant replaces a shown "0" and the number M+ or M- took; it multiplies a number or a
    // ")" before it.
    if ((last && last->equationDisplayText() == "0") || isMemoryTakenNumber(last))
        equation->removeLastItem();
    else if (isOperand(last) || isClosingParenthesis(last))
        equation->addItem(MultiplicationOperator::create());
    equation->addItem(constant);
}

void QVAbacor::pasteNumberInput(const std::shared_ptr<Operand>& operand, std::int64_t maxDecimals)
{
    m_engineState->setLastUpdate(inputStamp());
    if (!operand)
        return;
    if (equation()->isClosed())
        startNewEquation();
    auto equation = this->equation();
    DecimalNumber rounded = QVCalculatorEquation::roundUpNumber(operand->number(), maxDecimals);
    // As an exponent (after "EE", or in the place of the number there) the number stays within the
    // powers of ten a decimal holds, as a typed one does: else the paste is refused.
    const auto& items = equation->items();
    const std::size_t before = items.size() - (isOperand(equation->topItem()) ? 1 : 0);
    if (before > 0 && SolverItems::hasType(items[before - 1], QVCalculatorOperatorTypeEngineeringExponent)
        && !EngineeringExponentOperator::holdsExponent(rounded))
        return;
    if (isOperand(equation->topItem()))
        equation->removeLastItem();
    else if (isClosingParenthesis(equation->topItem()))
        equation->addItem(MultiplicationOperator::create());
    equation->addItem(QVCalculatorOperatorNumberInput::create(rounded));
    broadcastCurrentValue();
}

void QVAbacor::setEngineState(std::shared_ptr<QVAbacorState> state)
{
    if (!state || state->isEngineStateInvalidated() || m_engineState->isMoreRecentThanState(*state))
        return;
    // An equation without items has nowhere for the next digit to go: it starts afresh.
    if (const auto& equation = state->currentEquation(); equation && equation->count() > 0)
        equation->setAbacor(shared_from_this());
    else
        state->setCurrentEquation(QVCalculatorEquation::calculatorEquationWithAbacor(shared_from_this()));
    if (!state->memoryNumberInput())
        state->setMemoryNumberInput(QVCalculatorOperatorNumberInput::create());
    m_engineState = std::move(state);
    // What a state says its equation gives is not taken on trust: the result, or the running
    // value, is what the items give with this state's settings.
    equation()->solveAgain();
    followNewEquation();
    broadcastCurrentValue();
}

void QVAbacor::reset()
{
    startNewEquation();
    clearRepeatMemory();
}

void QVAbacor::handleInvalidNumber()
{
    auto equation = this->equation();
    equation->removeAllItems();
    equation->addItem(QVCalculatorOperatorNumberInput::create(DecimalNumber::notANumber()));
    m_watchStateSynchronizer->pushAbacorState();
    broadcastCurrentValue();
}

void QVAbacor::broadcastCurrentValue()
{
    DelegateScope scope(*this);
    // Held here: a delegate may replace the state while it is told.
    auto equation = this->equation();
    std::shared_ptr<Operand> value;
    bool isResult = false;
    if (m_isInEditMode) {
        value = firstOperandAtOrBeforeIndex(selectedEquationItemIndex());
    } else {
        // A reopened equation keeps its result (edit mode and recalculation need it), but what it
        // shows is the value of what it now holds.
        const bool showsResult = equation->isClosed() && equation->result();
        value = showsResult ? equation->result() : equation->intermediateResult();
        isResult = showsResult || !equation->isLatestInputNumeric();
    }
    if (value)
        currentValueHasChangedTo(value, isResult);
    tell([&](QVAbacorDelegate& delegate) { delegate.abacorCurrentEquationHasChanged(*this, *equation); });
    if (m_engineState->memoryNumberInput()->isReadOnly())
        tell([&](QVAbacorDelegate& delegate) { delegate.abacorMemoryHasValue(*this); });
}

void QVAbacor::currentValueHasChangedTo(const std::shared_ptr<Operand>& value, bool isResult)
{
    tell([&](QVAbacorDelegate& delegate) { delegate.abacorCurrentValueHasChanged(*this, value, isResult); });
}

bool QVAbacor::isNumericDigitOperator(QVCalculatorOperatorType type)
{
    return type >= QVCalculatorOperatorTypeDigitZero && type <= QVCalculatorOperatorTypeDigitNine;
}

bool QVAbacor::isDigitOperator(QVCalculatorOperatorType type)
{
    return type >= QVCalculatorOperatorTypeDigitZero && type <= QVCalculatorOperatorTypeDigitNegative
        && type != QVCalculatorOperatorTypeDigitClear;
}

bool QVAbacor::isNumber(const EquationItem* item)
{
    return item && item->keptOperatorType() == QVCalculatorOperatorTypeNumberInput;
}

bool QVAbacor::stateHasIntermediateResultAndNotANumber(const QVAbacorState* state)
{
    if (!state || !state->currentEquation())
        return false;
    const auto& value = state->currentEquation()->intermediateResult();
    return value && value->number().isNaN();
}

std::shared_ptr<Operand> QVAbacor::result() const
{
    const auto& equation = this->equation();
    return equation->isClosed() ? equation->result() : nullptr;
}

std::shared_ptr<Operand> QVAbacor::intermediateResult() const
{
    return equation()->intermediateResult();
}

void QVAbacor::watchStateSynchronizerSetAbacorState(
    WatchStateSynchronizer&, std::shared_ptr<QVAbacorState> state)
{
    setEngineState(std::move(state));
}

std::shared_ptr<QVAbacorState> QVAbacor::watchStateSynchronizerRetrieveAbacorState()
{
    return m_engineState;
}

bool QVAbacor::watchStateSynchronizerBroadcastCurrentValue(WatchStateSynchronizer&)
{
    broadcastCurrentValue();
    return true;
}

} // namespace Abacor
