#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Sources/Engine/Core/AbacorIndex.h"
#include "Abacor/Sources/Engine/Core/EquationItem.h"
#include "Abacor/Sources/Engine/Core/Operand.h"
#include "Abacor/Sources/Engine/Core/Operator.h"
#include "Abacor/Sources/Engine/Core/QVAbacorDelegate.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorType.h"
#include "Abacor/Sources/WatchSupport/WatchStateSynchronizerDelegate.h"
#include "Platform/Foundation/Dates/Date.h"
#include "Platform/Foundation/Runtime/Object.h"

#include <cstdint>
#include <memory>

namespace Abacor {

class OperatorFactory;
class QVAbacorState;
class QVCalculatorEquation;
class QVCalculatorOperatorNumberInput;
class WatchStateSynchronizer;

// The engine of the standard calculator: turns key presses into the equation of its state, keeps
// the memory and the second-function and angle modes, repeats the last operation on a repeated "=",
// and tells the host through its delegate. Its single entry for keys is performOperatorType.
//
// After every key a not-a-number running value is shown once (the equation becomes one
// not-a-number item, pushed to the watch and broadcast) and the engine resets; otherwise the state
// is pushed to the watch and the current value broadcast. No exception of a key escapes: it is
// logged, and the key ends the same not-a-number way.
//
// The host takes the one engine through sharedInstance; create makes independent ones (tests,
// benchmarks, tools). Main thread only, no locks.
//
// Keys in, texts out:
//   auto engine = Abacor::QVAbacor::create();
//   engine->setDelegate(host); // a QVAbacorDelegate the host keeps
//   for (auto key : { QVCalculatorOperatorTypeDigitTwo, QVCalculatorOperatorTypeAddition,
//            QVCalculatorOperatorTypeDigitThree, QVCalculatorOperatorTypeResult })
//       engine->performOperatorType(key, 20);
//   // The host was told the equation "2+3=5" (abacorCurrentEquationHasChanged) and the value 5
//   // (abacorCurrentValueHasChanged), which QVCalculatorTextHelper::formatNumberInput writes "5".
class ABACOR_EXPORT QVAbacor : public Foundation::Object,
                               public WatchStateSynchronizerDelegate,
                               public std::enable_shared_from_this<QVAbacor> {
    struct Token {
        explicit Token() = default;
    };

public:
    // What "MR" pastes: the memory unrounded.
    static constexpr std::int64_t memoryReadDecimals = 127;

    // The process's engine, made on the first call (safe when several threads call first).
    static const std::shared_ptr<QVAbacor>& sharedInstance();
    // A new engine with a fresh state and a new empty equation. Without a synchronizer it makes
    // its own (which has no watch).
    static std::shared_ptr<QVAbacor> create(std::shared_ptr<WatchStateSynchronizer> synchronizer = nullptr);
    explicit QVAbacor(Token);
    ~QVAbacor() override;
    QVAbacor(const QVAbacor&) = delete;
    QVAbacor& operator=(const QVAbacor&) = delete;

    // One key press with the display's budget of visible digits. Any value is accepted: a type that
    // means nothing here changes nothing but still ends with the push and the broadcast.
    void performOperatorType(QVCalculatorOperatorType type, std::int64_t maxDigitsVisible);
    // The "=" key.
    void resultPressed();
    // Puts the operand's number, rounded to `maxDecimals` places (a 16-bit value, halves away from
    // zero), at the end of the equation in place of a number there; then broadcasts (no push). A
    // null operand, or an exponent (after "EE") beyond the powers of ten a decimal holds, is
    // refused: nothing changes but the state's time stamp, and nothing is broadcast.
    void pasteNumberInput(const std::shared_ptr<Operand>& operand, std::int64_t maxDecimals);

    const std::shared_ptr<QVAbacorState>& engineState() const { return m_engineState; }
    // Adopts a restored or received state and broadcasts; refused, with no effect and no callback,
    // when it is null, invalidated (no version, or not positive) or the current state is more recent.
    // Ties are accepted. A state without an equation or memory gets fresh empty ones, and its
    // equation is this engine's. In edit mode the cursor goes to the end of the new equation.
    void setEngineState(std::shared_ptr<QVAbacorState> state);

    // A new equation, the repeat memory cleared; edit mode, memory and modes stay (in edit mode the
    // cursor goes to the end of the new equation, where the next key takes effect).
    void reset();
    // Shows the not-a-number result: the equation becomes one not-a-number item, pushed and broadcast.
    void handleInvalidNumber();
    // Tells the delegate the value and the equation to show (and that the memory holds a value).
    void broadcastCurrentValue();
    // An operator key outside edit mode: after a result it continues from the result.
    void addOperator(QVCalculatorOperatorType type);
    // The digit-entry keys (digits, separator, sign, 000, 00, the arrow keys as digit keys).
    void handleDigitOperator(QVCalculatorOperatorType type, std::int64_t maxDigitsVisible);
    // MC, M+, M-, MR.
    void handleMemoryOperator(QVCalculatorOperatorType type);
    // pi, e, random: replaces a shown "0", multiplies after a number.
    void handleConstantOperator(QVCalculatorOperatorType type);
    // Forwards to the delegate.
    void currentValueHasChangedTo(const std::shared_ptr<Operand>& value, bool isResult);

    // 48-57.
    static bool isNumericDigitOperator(QVCalculatorOperatorType type);
    // 48-61 except 59: digits, backspace, separator, sign change.
    static bool isDigitOperator(QVCalculatorOperatorType type);
    // The item's type is 9 (a missing item is no number).
    static bool isNumber(const EquationItem* item);
    // The state's equation has a running value that is not-a-number.
    static bool stateHasIntermediateResultAndNotANumber(const QVAbacorState* state);

    // The current equation's result (none while it is open) and running value.
    std::shared_ptr<Operand> result() const;
    std::shared_ptr<Operand> intermediateResult() const;

    // Held weakly.
    std::shared_ptr<QVAbacorDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<QVAbacorDelegate> delegate)
    {
        m_delegate = std::move(delegate);
        ++m_delegateGeneration;
    }
    const std::shared_ptr<WatchStateSynchronizer>& watchStateSynchronizer() const
    {
        return m_watchStateSynchronizer;
    }

    // The repeat memory of "=": taken at the first "=" after an operator key or a reset.
    bool repeatableLastEquation() const { return m_repeatableLastEquation; }
    const std::shared_ptr<Operand>& repeatableNumberInput() const { return m_repeatableNumberInput; }
    const std::shared_ptr<Operator>& repeatableOperator() const { return m_repeatableOperator; }

    // Edit mode: digits, operators, constants, backspace, C and "=" act at a cursor inside the
    // equation. The edit arrows (or the host, through activateEditMode) turn it on; only the host
    // turns it off. Outside it the cursor is the end of the equation (lastPossibleIndex).
    bool isInEditMode() const { return m_isInEditMode; }
    // Off keeps the stored cursor (editingIndex reads lastPossibleIndex until edit mode is on again).
    void setIsInEditMode(bool isInEditMode) { m_isInEditMode = isInEditMode; }
    // Turns edit mode on with the cursor at the end; nothing when it is on already.
    void activateEditMode();

    // The cursor: item index and character offset in that item's equation text. In edit mode the
    // stored one, otherwise lastPossibleIndex.
    AbacorIndex editingIndex() const;
    // Stores the cursor. When it changed: abacorDidChangeEditingIndex; in edit mode, when it moved
    // to another item, also the value at the cursor (the number there, else the nearest one before).
    void setEditingIndex(const AbacorIndex& index);
    // The end of the last item ((0, 0) for an empty equation).
    AbacorIndex lastPossibleIndex() const;
    // The item at the cursor (none outside the list) and its index.
    std::int64_t selectedEquationItemIndex() const { return editingIndex().itemIndex(); }
    std::shared_ptr<EquationItem> selectedEquationItem() const;
    std::int64_t selectedOperatorIndex() const { return selectedEquationItemIndex(); }
    std::shared_ptr<EquationItem> selectedOperator() const { return selectedEquationItem(); }
    // Moves the cursor to another item, keeping its offset.
    void setSelectedEquationItemIndex(std::int64_t index);
    // The same, telling the delegate (abacorMovedCursorToOtherOperator) when the item changes.
    void setSelectedOperatorIndex(std::int64_t index);
    // The cursor's offset (in edit mode; else the length of the last item's text), and writing it.
    std::int64_t cursorIndex() const;
    void setCursorIndex(std::int64_t offset);
    // Bounds-checked: none outside the list.
    std::shared_ptr<EquationItem> equationItemAtIndex(std::int64_t index) const;
    // Characters of an item's equation text (0 for none).
    static std::int64_t maxOffsetFor(const EquationItem* item);
    std::int64_t maxOffsetForItemAtIndex(std::int64_t index) const;
    std::int64_t maxOffsetForLastItem() const;
    bool isCursorAtTheOperatorStart() const;
    // The selected item is a number and the cursor is behind its last character (a constant
    // counts as one whole).
    bool isCursorAtTheOperatorEnd() const;
    // The first number item from the index down to 0; none when there is none.
    std::shared_ptr<Operand> firstOperandAtOrBeforeIndex(std::int64_t index) const;
    // The cursor as a position in the selected number's text without grouping separators.
    std::int64_t adjustedCursorPosition() const;
    // How many characters longer a's text is than b's (both with a budget of 100 digits).
    static std::int64_t lengthDifferenceBetween(const EquationItem* a, const EquationItem* b);

    // The keys that act at the cursor (routed here by performOperatorType).
    void editLeftPressed();
    void editRightPressed();
    void handleResultPressedInEditMode();
    void addOperatorInEditMode(QVCalculatorOperatorType type);
    void insertDigitInEditMode(QVCalculatorOperatorType type, std::int64_t maxDigitsVisible,
        const std::shared_ptr<QVCalculatorOperatorNumberInput>& numberInput);
    void handleBackspaceOperatorWithMaxDigitsVisible(std::int64_t maxDigitsVisible);
    void handleDigitClearWithMaxDigitsVisible(std::int64_t maxDigitsVisible);
    void performDigitClearDelegate();

    // Insertion at the cursor.
    bool shouldReplaceSelectedOperatorWith(const EquationItem& item) const;
    void replaceSelectedOperatorInEditModeWith(const std::shared_ptr<EquationItem>& item);
    void insertOperatorBeforeCurrentOperator(const std::shared_ptr<EquationItem>& item);
    void insertOperatorAfterCurrentOperator(const std::shared_ptr<EquationItem>& item);
    void insertOperator(const std::shared_ptr<EquationItem>& item, std::int64_t index);
    void insertOperatorInCurrentOperator(const std::shared_ptr<EquationItem>& item);
    void insertPercentageCurrentOperator(const std::shared_ptr<EquationItem>& item);

    // Removal at the cursor (backspace).
    void handleBackspaceAfterOpeningParenthesis(std::int64_t maxDigitsVisible);
    void removeOperatorAt(std::int64_t index, std::int64_t maxDigitsVisible);
    void performBackspaceOnOperand(const std::shared_ptr<QVCalculatorOperatorNumberInput>& operand,
        std::int64_t index, std::int64_t maxDigitsVisible, bool allowsDeletionOfNumber);
    void removeDigitInNumber(const std::shared_ptr<QVCalculatorOperatorNumberInput>& operand,
        std::int64_t index, std::int64_t maxDigitsVisible);
    void removeNonNumberOperatorAt(std::int64_t index);
    // Removing the operator or parenthesis at the index would leave a number or ")" right before a
    // "(": backspace refuses that.
    bool removalWouldJoinGroups(std::int64_t index) const;
    // One number of the two, as the digits of both read one after the other (only the right one's
    // separator stays; the right one's sign is dropped).
    static std::shared_ptr<QVCalculatorOperatorNumberInput> joinedNumberOperator(
        const QVCalculatorOperatorNumberInput& left, const QVCalculatorOperatorNumberInput& right);

    // WatchStateSynchronizerDelegate: a received state goes through setEngineState; the state to
    // send is engineState; the broadcast is broadcastCurrentValue.
    void watchStateSynchronizerSetAbacorState(
        WatchStateSynchronizer& synchronizer, std::shared_ptr<QVAbacorState> state) override;
    std::shared_ptr<QVAbacorState> watchStateSynchronizerRetrieveAbacorState() override;
    bool watchStateSynchronizerBroadcastCurrentValue(WatchStateSynchronizer& synchronizer) override;

private:
    void dispatch(QVCalculatorOperatorType type, std::int64_t maxDigitsVisible);
    // In edit mode: the keys that may change what stands where (operators, brackets, constants,
    // backspace, C), and dispatch for them, refusing the key when the equation would leave the
    // shape of a typed one (EquationShape).
    static bool editsAtCursor(QVCalculatorOperatorType type);
    // Digits, the separator, the sign, 000 and 00 (not backspace).
    static bool isDigitEntryKey(QVCalculatorOperatorType type);
    void dispatchKeepingShape(QVCalculatorOperatorType type, std::int64_t maxDigitsVisible);
    const std::shared_ptr<QVCalculatorEquation>& equation() const;
    // The state gets a new equation of this engine: one empty number item, or the given items.
    void startNewEquation();
    void startNewEquation(const EquationItems& items);
    // In edit mode the cursor goes to the end of a new equation (lastPossibleIndex).
    void followNewEquation();
    // A closed equation continues from its result: a new equation whose only item is the result.
    void startEquationFromResult();
    bool handleResultPressedOnClosedEquation();
    void performDigitOperatorDelegate(QVCalculatorOperatorType type);
    void clearRepeatMemory();
    // The time a key or a paste stamps the state with.
    Foundation::Date inputStamp() const;
    // Calls the delegate, when there is one. Within a key (a DelegateScope) the engine takes one
    // share of its delegate for all the key's callbacks instead of one each (a share costs two
    // atomic operations); every callback still goes to the delegate the engine holds at that
    // moment, and to none once that share is the delegate's last (no one else keeps it).
    template<typename Callback> void tell(Callback&& callback)
    {
        // Within a scope that already holds its share of the delegate still set: that share, or
        // none when it is the last one.
        if (m_delegateScopes != 0 && m_scopedDelegate && m_scopedGeneration == m_delegateGeneration) {
            if (m_scopedDelegate.use_count() > 1)
                callback(*m_scopedDelegate);
            return;
        }
        if (m_delegate.expired())
            return; // none, or gone (a share of the scope would keep it from expiring)
        if (m_delegateScopes == 0) {
            if (auto delegate = m_delegate.lock())
                callback(*delegate);
        } else if (QVAbacorDelegate* delegate = scopedDelegate()) {
            callback(*delegate);
        }
    }
    QVAbacorDelegate* scopedDelegate()
    {
        // Taken at the first callback of the scope, and again after another delegate was set.
        if (!m_scopedDelegate || m_scopedGeneration != m_delegateGeneration) {
            m_scopedDelegate = m_delegate.lock();
            m_scopedGeneration = m_delegateGeneration;
        }
        // The share alone keeps it: for the engine's weak reference it is gone.
        if (!m_scopedDelegate || m_scopedDelegate.use_count() == 1)
            return nullptr;
        return m_scopedDelegate.get();
    }
    class DelegateScope {
    public:
        explicit DelegateScope(QVAbacor& engine)
            : m_engine(engine)
        {
            ++m_engine.m_delegateScopes;
        }
        ~DelegateScope()
        {
            if (--m_engine.m_delegateScopes == 0)
                m_engine.m_scopedDelegate = nullptr;
        }
        DelegateScope(const DelegateScope&) = delete;
        DelegateScope& operator=(const DelegateScope&) = delete;

    private:
        QVAbacor& m_engine;
    };

    void handleConstantOperatorInEditMode(QVCalculatorOperatorType type);
    // In edit mode: the number at the cursor, or the nearest one before it, is the value shown.
    void tellValueAtCursor();
    // C on a unary operator: the run of them that ends at the target goes as a backspace each
    // would take it, in one step; false when nothing went.
    bool removeUnaryOperatorsForClear(std::int64_t maxDigitsVisible);
    // The number a digit-entry key goes to when the key meets a number: that number, or a new one
    // in place of (or, after a constant outside edit mode, multiplied with) a read-only one.
    std::shared_ptr<QVCalculatorOperatorNumberInput> digitTargetInNumber(
        QVCalculatorOperatorType type, const std::shared_ptr<EquationItem>& number);
    // In edit mode with the cursor on an operator or a parenthesis: the number right before the
    // cursor, the number right after it, or a new number at the cursor (multiplied with a ")" or
    // unary operator before it and a "(" or constant after it: `startsNumber`); none when the key
    // has nothing to act on.
    std::shared_ptr<QVCalculatorOperatorNumberInput> digitTargetBesideItemInEditMode(
        QVCalculatorOperatorType type, bool& startsNumber);

    // The number is an exponent (it follows "EE") that the digit-entry key would take beyond the
    // powers of ten a decimal holds (EngineeringExponentOperator): the key is refused.
    bool keyLeavesExponentRange(const std::shared_ptr<QVCalculatorOperatorNumberInput>& number,
        QVCalculatorOperatorType type, std::int64_t maxDigitsVisible, std::int64_t insertAt) const;

    AbacorIndex m_editingIndex { 0, 0 };
    std::shared_ptr<OperatorFactory> m_operatorFactory;
    bool m_repeatableLastEquation = false;
    std::shared_ptr<Operand> m_repeatableNumberInput;
    std::shared_ptr<Operator> m_repeatableOperator;
    bool m_isInEditMode = false;
    std::weak_ptr<QVAbacorDelegate> m_delegate;
    std::uint64_t m_delegateGeneration = 0; // counts setDelegate
    int m_delegateScopes = 0;
    std::shared_ptr<QVAbacorDelegate> m_scopedDelegate; // the share of the open scopes
    std::uint64_t m_scopedGeneration = 0; // m_delegateGeneration when it was taken
    std::shared_ptr<QVAbacorState> m_engineState;
    std::shared_ptr<WatchStateSynchronizer> m_watchStateSynchronizer;
};

} // namespace Abacor
