#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Solver/RunningValueSolver.h"
#include "Abacor/Sources/Engine/Core/EquationItem.h"
#include "Abacor/Sources/Engine/Core/EquationItemTextSource.h"
#include "Abacor/Sources/Engine/Core/ItemPositions.h"
#include "Abacor/Sources/Engine/Core/Operand.h"
#include "Abacor/Sources/Engine/Core/Operator.h"
#include "Platform/Foundation/Coding/Coding.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "Platform/Foundation/Runtime/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Foundation {
class KeyedArchiver;
class KeyedUnarchiver;
} // namespace Foundation

namespace Abacor {

class InfixOperatorReducer;
class InfixSolver;
class QVAbacor;
class QVAbacorState;

// The standard calculator's equation: the items in infix order, the running value while it is open
// (intermediateResult), the result once closed, and what a repeated "=" repeats. A new item joins
// the list by the rules of addItem, after which the operator reducer normalises the list; the
// infix solver gives the running value and the result.
//
// The equation belongs to an engine, whose state it reads for every solve and reduction (the angle
// mode, the rounding settings). It holds the engine weakly; with no engine, or once it is gone, it
// speaks to QVAbacor::sharedInstance(). Main thread only.
//
// Nothing here throws but initWithCoder: a list that gives no value solves to not-a-number, and
// an index or an item not in the list changes nothing, as each member says.
class ABACOR_EXPORT QVCalculatorEquation : public Foundation::Object, public Foundation::Coding {
    struct Token {
        explicit Token() = default;
    };

public:
    static constexpr std::string_view className = "QVCalculatorEquation";
    static constexpr std::string_view resultKey = "result";
    static constexpr std::string_view operationsKey = "operations";
    static constexpr std::string_view isClosedKey = "isClosed";
    static constexpr std::string_view intermediateResultKey = "intermediateResult";
    static constexpr std::string_view repeatableOperationKey = "repeatableOperation";
    static constexpr std::string_view repeatableNumberInputKey = "repeatableNumberInput";

    // A new equation of the engine holding one new empty number item (which is its running value).
    static std::shared_ptr<QVCalculatorEquation> calculatorEquationWithAbacor(
        const std::shared_ptr<QVAbacor>& abacor);
    // A new equation of the engine with the items added one by one through addItem, so the joining
    // rules and the reducer apply to each (initWithAbacor:items:; older name ...operations:).
    static std::shared_ptr<QVCalculatorEquation> calculatorEquationWithAbacor(
        const std::shared_ptr<QVAbacor>& abacor, const EquationItems& items);
    static std::shared_ptr<QVCalculatorEquation> initWithAbacor(
        const std::shared_ptr<QVAbacor>& abacor, const EquationItems& items)
    {
        return calculatorEquationWithAbacor(abacor, items);
    }
    // A new equation with copies of the other's items, sharing its result, running value,
    // repeatables and engine, closed as it is; its decimal places are 0.
    static std::shared_ptr<QVCalculatorEquation> initWithCalculatorEquation(
        const QVCalculatorEquation& other);
    std::shared_ptr<QVCalculatorEquation> copy() const { return initWithCalculatorEquation(*this); }

    explicit QVCalculatorEquation(Token);
    ~QVCalculatorEquation() override;
    QVCalculatorEquation(const QVCalculatorEquation&) = delete;
    QVCalculatorEquation& operator=(const QVCalculatorEquation&) = delete;

    // The items, read-only (the list changes only through the operations below).
    const EquationItems& items() const
    {
        markExponents();
        return m_items;
    }
    const EquationItems& operators() const { return items(); }
    std::size_t count() const { return m_items.size(); }
    // The last item; null when empty (getTopItem, getTopOperation).
    std::shared_ptr<EquationItem> topItem() const;
    std::shared_ptr<EquationItem> getTopItem() const { return topItem(); }
    std::shared_ptr<EquationItem> getTopOperation() const { return topItem(); }
    // The item at an index; null outside the list.
    std::shared_ptr<EquationItem> itemAtIndex(std::int64_t index) const;

    bool isClosed() const { return m_isClosed; }
    bool isInEditMode() const { return m_isInEditMode; }
    void setIsInEditMode(bool isInEditMode) { m_isInEditMode = isInEditMode; }
    // The owning engine; QVAbacor::sharedInstance() when there is none.
    std::shared_ptr<QVAbacor> abacor() const;
    // Null makes it the shared engine.
    void setAbacor(const std::shared_ptr<QVAbacor>& abacor);

    // Set by close; kept while reopened.
    const std::shared_ptr<Operand>& result() const { return m_result; }
    // Often the number being typed, an item: its exponent mark is brought up to date first, as
    // for the items (an exponent's text is never grouped).
    const std::shared_ptr<Operand>& intermediateResult() const
    {
        markExponents();
        return m_intermediateResult;
    }
    const std::shared_ptr<Operator>& repeatableOperator() const { return m_repeatableOperator; }
    const std::shared_ptr<Operand>& repeatableNumberInput() const { return m_repeatableNumberInput; }
    // Copied from the engine state before each "=".
    std::int64_t numberOfDecimalPlaces() const { return m_numberOfDecimalPlaces; }
    void setNumberOfDecimalPlaces(std::int64_t places) { m_numberOfDecimalPlaces = places; }

    // The last item is a number item.
    bool isLatestInputNumeric() const;
    // True for an empty list, false for more than one item, and for one item whether it is a number
    // input holding 0 with no separator typed (isEmpty and isLatestInputZero answer alike).
    bool isEmpty() const;
    bool empty() const { return isEmpty(); }
    bool isLatestInputZero() const { return isEmpty(); }

    // List operations. Only addItem runs the reducer; none of them solves.

    // Adds an item by the joining rules (addOperation:); a null item adds nothing.
    void addItem(const std::shared_ptr<EquationItem>& item);
    void addOperation(const std::shared_ptr<EquationItem>& item) { addItem(item); }
    // Inserts at an index: below 0 nothing, beyond the end appended (insertOperation:at:).
    void insertItem(const std::shared_ptr<EquationItem>& item, std::int64_t index);
    void insertOperation(const std::shared_ptr<EquationItem>& item, std::int64_t index)
    {
        insertItem(item, index);
    }
    // Splits that very number item (when it is in the list) at a position of its text as typed
    // without grouping separators and puts the item between the two halves, each a new number item
    // (insertOperation:at:of:). Nothing when `numberInput` is no number item of the list.
    void insertItem(const std::shared_ptr<EquationItem>& item, std::int64_t position,
        const std::shared_ptr<EquationItem>& numberInput);
    void insertOperation(const std::shared_ptr<EquationItem>& item, std::int64_t position,
        const std::shared_ptr<EquationItem>& numberInput)
    {
        insertItem(item, position, numberInput);
    }
    // The position holding that very item gets the new one; nothing when it is not in the list
    // (replaceOperator:newOperator:).
    void replaceItem(const std::shared_ptr<EquationItem>& item, const std::shared_ptr<EquationItem>& newItem);
    void replaceOperator(
        const std::shared_ptr<EquationItem>& item, const std::shared_ptr<EquationItem>& newItem)
    {
        replaceItem(item, newItem);
    }
    // Replaces the item at an index of the list (nothing outside it).
    void replaceItemAtIndex(std::int64_t index, const std::shared_ptr<EquationItem>& item);
    // Replaces the last item, or adds the item to an empty list.
    void replaceLastItemWith(const std::shared_ptr<EquationItem>& item);
    // Removes that very item (removeOperation:); nothing when it is not in the list.
    void removeItem(const std::shared_ptr<EquationItem>& item);
    void removeOperation(const std::shared_ptr<EquationItem>& item) { removeItem(item); }
    // Removes the item at an index of the list (nothing outside it).
    void removeItemAtIndex(std::int64_t index);
    // The items from `first` up to, not including, `end` (clamped to the list), in one step.
    void removeItemsInRange(std::int64_t first, std::int64_t end);
    void removeLastItem();
    void removeAllItems();
    // With k the index of the last number item: inserts the item at k - 1 (0 when k is 0) and
    // answers true; false, changing nothing, when there is no number item.
    bool insertItemInFrontOfLastNumberInput(const std::shared_ptr<EquationItem>& item);
    // Opening minus closing parenthesis items.
    std::int64_t getNumberOfOpenParentheses() const;

    // Solving.

    // Closes every open parenthesis, completes a trailing binary operator with the running value
    // (5 + = is 5 + 5), gives a lone number its repeatable unary operator, solves, and takes the
    // repeatable items.
    void close();
    void reopen() { m_isClosed = false; }
    // A closed equation is reopened and closed again (after an edit).
    void recalculate();
    // The running value of the whole list, or of the given one; it is also the repeatable number,
    // and the solver's repeatable operator becomes the equation's. Percentages are solved from the
    // items as they stand, here and in processEquation.
    void calculateIntermediateResult();
    void calculateIntermediateResult(const EquationItems& items);
    // Solves the whole list into result (rounded to the state's places when the state applies
    // formatting); a list that gives no value gives a not-a-number result. Without percentages the
    // running value's evaluation of the whole list is finished (RunningValueSolver::solveClosed).
    void processEquation();
    // From the end: the first repeatable binary operator; without one, the repeatable unary
    // operator nearest the start; without either, the repeatable operator stays.
    void retrieveRepeatableItems();
    // A restored or received equation: a closed one's result, an open one's running value, solved
    // from the items.
    void solveAgain();
    // After a backspace or C took a function of one operand away: a repeatable function of which no
    // item is left is no longer repeated.
    void dropRemovedRepeatableOperator();
    // The first item when it is a number, else a new 0, becomes the running and repeatable number.
    void resetRepeatableNumberInput();
    // The last number item, else a new 0, becomes the running value.
    void updateIntermediateResultToLastNumberInput();
    // Rounded to `places` decimal places (a 16-bit value) with halves away from zero; never raises.
    static Foundation::DecimalNumber roundUpNumber(
        const Foundation::DecimalNumber& number, std::int64_t places);

    // What a key may change of the equation besides the numbers' digits, to be put back when the
    // engine refuses the key after all.
    struct Snapshot {
        EquationItems items;
        std::shared_ptr<Operand> result;
        std::shared_ptr<Operand> intermediateResult;
        std::shared_ptr<Operator> repeatableOperator;
        std::shared_ptr<Operand> repeatableNumberInput;
        bool isClosed = false;
    };
    Snapshot snapshot() const;
    void restore(Snapshot snapshot);

    // Texts.

    // The items' equation texts joined; with `withResult`, a closed equation with a result is
    // followed by "=" and the result's text. The text is kept in the equation (a host that copies
    // it into its own string after every key allocates nothing): the reference holds until the
    // equation changes or is asked for its text again.
    const std::string& getStringRepresentation(bool withResult) const;
    // For debugging: the class, the closed flag, the items and, when present, the running value,
    // the result and the text.
    std::string description() const;
    // One debug line per item ("%li => %@") through the framework's log, before every solve.
    static void printItems(const EquationItems& items);

    static const Foundation::ArchiveClass& archiveClass();
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }
    // "result", "operations", "isClosed", "intermediateResult", "repeatableOperation",
    // "repeatableNumberInput". An object shared by several keys (the running value is usually an
    // item of the list) is written once and comes back shared.
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override;
    // Belongs to the shared engine, with 0 decimal places; each key must hold its kind of object.
    // An item of the list that gives no object (damaged, or of a class read as nil) ends the
    // unarchiving with an error: an equation comes back whole or not at all. So does a list of a
    // shape no key builds (EquationShape: "23", "+3", brackets nested deeper than its limit). The
    // error is the unarchiver's thrown Foundation::Error (coderReadCorrupt).
    static std::shared_ptr<QVCalculatorEquation> initWithCoder(Foundation::KeyedUnarchiver& coder);

private:
    // The state the solver and the reducer read: the engine's, or the shared engine's once it is
    // gone. Read with no share of the engine taken (a share costs two atomic operations, and the
    // reducer and the solver read it at every key): main thread only, as the engine is, and nothing
    // the solver or the reducer does lets go of an engine or replaces its state.
    const QVAbacorState* engineState() const;
    void reduce();
    // The solver's running value becomes the running and repeatable number, its repeatable operator
    // the equation's; `items` are the ones solved.
    void takeRunningValue(
        std::shared_ptr<Operand> output, std::shared_ptr<Operator> repeatable, const EquationItems& items);
    // The running value of the first `end` items without the "(" they end with: 0 when nothing is
    // left, or when it gives no value.
    std::shared_ptr<Operand> runningValueBefore(const EquationItems& items, std::size_t end) const;
    // The running value of `items` with each empty "()" filled as "=" fills it (the solver gives
    // none for a list that holds one); none when they hold no empty pair.
    std::shared_ptr<Operand> runningValueFilled(const EquationItems& items) const;
    // Each empty "()" from `from` on gets the running value of what stands before its "(": the
    // index of the first one filled.
    std::optional<std::size_t> fillEmptyParentheses(EquationItems& items, std::size_t from) const;
    // Those of the equation (close).
    void fillEmptyParentheses();
    // A number put in the place of the running or repeatable number is that number now (what a
    // repeated "=" repeats, the value shown).
    void takeRoles(const std::shared_ptr<EquationItem>& replaced, const std::shared_ptr<EquationItem>& item);
    // Before every solve: percentages follow the items as they stand now (an edited number before
    // them, an edited + or -). An additive percentage takes the value the reducer would give it
    // today, and changes kind with the shape of the list. Answers the first index it replaced
    // (the size when none).
    std::size_t refreshPercentages(EquationItems& items, const QVAbacorState* state) const;
    // The list holds a percentage of either kind (their values follow the items before them).
    bool hasPercentages();
    // The items from `index` on may be other objects than before: what is kept about the list from
    // there on is dropped.
    void noteListChange(std::size_t index);
    // The items' equation texts joined, kept between calls: rebuilt from the first item that is
    // another object or changed, or wholly when the text context changed.
    const std::string& itemsText() const;
    // Each number item is an exponent exactly when it follows "EE" (isExponent): brought up to date
    // from the first item changed since, before the items or their texts are read.
    void markExponents() const
    {
        if (m_unmarkedExponentsFrom < m_items.size())
            markExponentsFrom(m_unmarkedExponentsFrom);
        m_unmarkedExponentsFrom = m_items.size();
    }
    void markExponentsFrom(std::size_t index) const;

    EquationItems m_items;
    std::shared_ptr<InfixSolver> m_solver;
    std::shared_ptr<InfixOperatorReducer> m_reducer;
    bool m_isClosed = false;
    bool m_isInEditMode = false;
    std::weak_ptr<QVAbacor> m_abacor;
    const QVAbacor* m_engine = nullptr; // what m_abacor refers to, read while it has not expired
    std::shared_ptr<Operand> m_result;
    std::shared_ptr<Operand> m_intermediateResult;
    std::shared_ptr<Operator> m_repeatableOperator;
    std::shared_ptr<Operand> m_repeatableNumberInput;
    std::int64_t m_numberOfDecimalPlaces = 0;

    // What is known about the list between keys, each up to the first item changed since.
    std::size_t m_reducedPrefix = 0; // a reduction pass over these items alone changes nothing
    std::uint64_t m_reducedRevision = 0; // latestItemRevision() at the last reduction
    std::size_t m_percentageFreePrefix = 0; // these items hold no percentage
    mutable std::vector<std::int64_t> m_openParentheses; // after each item of a prefix: open minus closed
    mutable std::size_t m_unmarkedExponentsFrom = 0; // markExponents: items from here on may be unmarked
    RunningValueSolver m_runningValue;
    struct TextCache {
        bool valid = false;
        std::size_t changedFrom = 0;
        TextContextStamp stamp;
        const EquationItemTextSource* source = nullptr;
        std::uint64_t revision = 0; // latestItemRevision() when filled
        // One for each item of the list as it was: the object (and whether it is an operand) up to
        // the first item that is another object, its revision and the end of its text in `text` up
        // to the first item whose text changed.
        struct Entry {
            const EquationItem* item;
            bool operand;
            std::uint64_t revision;
            std::size_t end;
        };
        std::vector<Entry> entries;
        ItemPositions firstOperandPosition;
        bool hasRepeatedOperand = false; // an operand stands in more than one place
        std::string text;
        std::string withResult; // the text, "=" and the result's text
    };
    mutable TextCache m_textCache;
};

} // namespace Abacor
