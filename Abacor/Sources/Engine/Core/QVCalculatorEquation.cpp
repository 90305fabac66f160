/*
 * Keeps a typed expression as a flat list of items and works out its running value while it is
 * open and its result once it is closed. Items come in through addItem, which tidies the list
 * around the newcomer and reduces it; calculateIntermediateResult then solves the open list, while
 * close completes and solves it. Caches for reduction, percentages, brackets, text and the running
 * value each hold for a prefix of the list. Code that alters an existing equation's list must
 * therefore pass the first altered index to noteListChange, while numbers edited in place are
 * noticed through item revisions.
 */
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"

#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Operators/AdditivePercentageOperator.h"
#include "Abacor/Operators/CloseParenthesesOperator.h"
#include "Abacor/Operators/PercentageOperator.h"
#include "Abacor/Shared/Log.h"
#include "Abacor/Shared/LogBridge.h"
#include "Abacor/Solver/InfixOperatorReducer.h"
#include "Abacor/Solver/InfixSolver.h"
#include "Abacor/Solver/SolverItems.h"
#include "Abacor/Sources/Engine/Core/CalculatorOperatorHelper.h"
#include "Abacor/Sources/Engine/Core/EquationShape.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "Platform/Foundation/Coding/ArchiveClassRegistry.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Decimal/DecimalNumberHandler.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

#include <algorithm>
#include <limits>

namespace Abacor {

using Foundation::DecimalNumber;

namespace {

// The lambda runs during static initialisation, before any equation is archived from main. The
// bool is not read; it exists to give the call an initialiser to run in.
[[maybe_unused]] const bool s_equationArchiveClassRegistered = [] {
    Foundation::ArchiveClassRegistry::shared().registerClass<QVCalculatorEquation>();
    return true;
}();

// An equation made by class name has no engine of its own, so abacor() and engineState() fall back
// to the shared engine until setAbacor is called.
const Foundation::RuntimeClassRegistration s_runtimeClass(std::string(QVCalculatorEquation::className),
    [] { return QVCalculatorEquation::calculatorEquationWithAbacor(nullptr); });

using SolverItems::hasType;

bool isAdditiveItem(const std::shared_ptr<EquationItem>& item)
{
    return isOperator(item)
        && (hasType(item, QVCalculatorOperatorTypeAddition)
            || hasType(item, QVCalculatorOperatorTypeSubtraction));
}

// The platform's rounding to places with a 16-bit scale: NSDecimalNumberHandler's `short`.
short scaleOfPlaces(std::int64_t places)
{
    // Keeps the low 16 bits and reads them as signed: 2 stays 2, 65538 becomes 2, and 40000
    // becomes -25536.
    return static_cast<short>(static_cast<std::uint16_t>(places));
}

// What the debug texts show of an item.
std::string itemDescription(const EquationItem* item)
{
    if (!item)
        return "(null)";
    if (item->operatorType() == QVCalculatorOperatorTypeParenthesesOpen)
        return "(";
    if (item->operatorType() == QVCalculatorOperatorTypeParenthesesClose)
        return ")";
    return "<" + item->classForCoder().name + ": " + item->equationDisplayText() + ">";
}

std::shared_ptr<QVCalculatorOperatorNumberInput> numberInputHolding(const DecimalNumber& number)
{
    return QVCalculatorOperatorNumberInput::create(number);
}

// The solver and the reducer hold no state (their work is all in const calls): every equation, on
// any thread, shares one of each instead of making five objects of its own.
const std::shared_ptr<InfixSolver>& sharedSolver()
{
    // A function-local static is built once even when several threads arrive together, which the
    // sharing across equations relies on.
    static const auto solver = InfixSolver::create();
    return solver;
}

const std::shared_ptr<InfixOperatorReducer>& sharedReducer()
{
    static const auto reducer = InfixOperatorReducer::create();
    return reducer;
}

} // namespace

QVCalculatorEquation::QVCalculatorEquation(Token)
    : m_solver(sharedSolver())
    , m_reducer(sharedReducer())
{ }

QVCalculatorEquation::~QVCalculatorEquation() = default;

// The list starts with one empty number, and that same object is the running value, so digits
// typed into it show in both without a solve.
std::shared_ptr<QVCalculatorEquation> QVCalculatorEquation::calculatorEquationWithAbacor(
    const std::shared_ptr<QVAbacor>& abacor)
{
    auto equation = std::make_shared<QVCalculatorEquation>(Token {});
    equation->setAbacor(abacor);
    auto empty = QVCalculatorOperatorNumberInput::create();
    equation->m_items.push_back(empty);
    equation->m_intermediateResult = empty;
    return equation;
}

// Items pass through addItem, so they are treated like keys and the list may differ from the one
// given: 5, +, × leaves 5 × because the second operator replaces the first. Null items are
// skipped. With no items, both the list and the running value stay empty, unlike in the factory
// above.
std::shared_ptr<QVCalculatorEquation> QVCalculatorEquation::calculatorEquationWithAbacor(
    const std::shared_ptr<QVAbacor>& abacor, const EquationItems& items)
{
    auto equation = std::make_shared<QVCalculatorEquation>(Token {});
    equation->setAbacor(abacor);
    for (const auto& item : items)
        equation->addItem(item);
    return equation;
}

// The items are copied, but the result, the running value and what "=" repeats are shared with the
// other equation. In the copy these are therefore not the same objects as its own list items. The
// caches are not carried over; the copy builds its own.
std::shared_ptr<QVCalculatorEquation> QVCalculatorEquation::initWithCalculatorEquation(
    const QVCalculatorEquation& other)
{
    auto equation = std::make_shared<QVCalculatorEquation>(Token {});
    equation->m_items.reserve(other.m_items.size());
    for (const auto& item : other.m_items)
        equation->m_items.push_back(item ? item->copy() : nullptr);
    equation->m_result = other.m_result;
    equation->m_intermediateResult = other.m_intermediateResult;
    equation->m_repeatableOperator = other.m_repeatableOperator;
    equation->m_repeatableNumberInput = other.m_repeatableNumberInput;
    equation->m_abacor = other.m_abacor;
    equation->m_engine = other.m_engine;
    equation->m_isClosed = other.m_isClosed;
    return equation;
}

std::shared_ptr<EquationItem> QVCalculatorEquation::topItem() const
{
    return m_items.empty() ? nullptr : m_items.back();
}

std::shared_ptr<EquationItem> QVCalculatorEquation::itemAtIndex(std::int64_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size())
        return nullptr;
    return m_items[static_cast<std::size_t>(index)];
}

// The engine is held weakly, so an equation does not keep it alive. When it is gone or was never
// set, the shared instance stands in.
std::shared_ptr<QVAbacor> QVCalculatorEquation::abacor() const
{
    if (auto engine = m_abacor.lock())
        return engine;
    return QVAbacor::sharedInstance();
}

void QVCalculatorEquation::setAbacor(const std::shared_ptr<QVAbacor>& abacor)
{
    // The weak pointer tells whether the engine still lives and the raw one reaches it without a
    // lock, so the two must be set together.
    m_abacor = abacor;
    m_engine = abacor.get();
}

const QVAbacorState* QVCalculatorEquation::engineState() const
{
    // The raw pointer is used only after the weak one says the engine still exists. The state
    // returned belongs to the engine, which may replace it wholesale, so use it within the current
    // calculation and do not store it.
    const QVAbacor* engine = m_abacor.expired() ? QVAbacor::sharedInstance().get() : m_engine;
    return engine ? engine->engineState().get() : nullptr;
}

bool QVCalculatorEquation::isLatestInputNumeric() const
{
    return !m_items.empty() && isOperand(m_items.back());
}

// A lone number counts as empty while its value is zero and its fractional position is 0, so a
// zero whose fraction has been started is already content. A single item that is not a number
// input is not empty.
bool QVCalculatorEquation::isEmpty() const
{
    if (m_items.empty())
        return true;
    if (m_items.size() > 1)
        return false;
    const auto* number = asNumberInput(m_items.front().get());
    return number && number->number() == DecimalNumber::zero() && number->currentFractionalPosition() == 0;
}

// Puts an item in as a key press would. Parentheses are placed first and return early; for other
// items, what stands last decides whether the list is cleared, the last item replaced or an
// operand slipped in. The list is not solved here: calculateIntermediateResult or close does that.
void QVCalculatorEquation::addItem(const std::shared_ptr<EquationItem>& item)
{
    if (!item)
        return;
    std::shared_ptr<EquationItem> last = topItem();

    if (isParenthesis(item)) {
        if (itemType(item.get()) == QVCalculatorOperatorTypeParenthesesClose) {
            // A ")" with nothing open is ignored and the list stays as it was. Passing this test
            // also means that the list holds at least a "(", so the size - 1 below cannot wrap
            // around.
            if (getNumberOfOpenParentheses() < 1)
                return;
            noteListChange(m_items.size() - 1);
            // An operator still waiting for its right side is dropped: ( 3 + followed by ")"
            // becomes ( 3 ). The open parenthesis counted above remains, so back() is valid after
            // the pop.
            if (itemIsBinaryOperator(last.get()))
                m_items.pop_back();
            // An empty pair is filled with the value shown when it was opened (as "=" fills one).
            if (hasType(m_items.back(), QVCalculatorOperatorTypeParenthesesOpen))
                m_items.push_back(runningValueBefore(m_items, m_items.size())->copy());
            m_items.push_back(item);
        } else if (isOperand(last)) {
            noteListChange(m_items.size() - 1);
            // A parenthesis typed after a number goes in front of it.
            m_items.pop_back();
            // With 2 + 3 in the list, "(" gives 2 + ( 3. The local pointer keeps the number alive
            // between the pop and its return behind the parenthesis.
            m_items.push_back(item);
            m_items.push_back(last);
        } else {
            // A plain append: noting the old size leaves the caches for all earlier items valid.
            noteListChange(m_items.size());
            m_items.push_back(item);
        }
        reduce();
        return;
    }

    std::shared_ptr<EquationItem> keptAside;
    bool lastIsUnary = last && !itemIsBinaryOperator(last.get()) && !isOperand(last) && !isParenthesis(last);
    // Whatever the case, the list changes from its last item on (or from the start when cleared).
    noteListChange(m_items.empty() ? 0 : m_items.size() - 1);
    if ((!last || lastIsUnary) && isOperand(item)) {
        // A new number after a unary function (or into nothing) starts afresh; a repeatable
        // function follows the new number again.
        noteListChange(0);
        // The whole list goes, not just the function: after 3 + 4 f, typing 7 leaves 7 f when f is
        // repeatable and 7 when it is not. The function is added back after the number, since it
        // acts on the operand in front of it.
        m_items.clear();
        if (itemIsRepeatable(last.get()))
            keptAside = last;
    } else if (itemIsBinaryOperator(item.get()) && itemIsBinaryOperator(last.get())) {
        // The later of two binary operators wins: 5 + followed by × becomes 5 ×.
        m_items.pop_back();
    } else if (hasType(last, QVCalculatorOperatorTypeParenthesesOpen) && isOperator(item)) {
        m_items.pop_back();
        insertItemInFrontOfLastNumberInput(last);
    } else if (isOperator(item) && !itemIsBinaryOperator(item.get()) && itemIsBinaryOperator(last.get())) {
        // A unary function typed after a binary operator acts on the current value.
        noteListChange(m_items.size());
        auto operand
            = m_intermediateResult ? m_intermediateResult : runningValueBefore(m_items, m_items.size());
        // With 5 as the running value, 5 + followed by x² becomes 5 + 5 x². A copy goes in so that
        // the list item and the running value stay separate objects. This path returns without
        // reducing.
        m_items.push_back(operand->copy());
        m_items.push_back(item);
        return;
    }

    bool refused = false;
    if (itemType(item.get()) == QVCalculatorOperatorTypePercentage) {
        refused
            = std::any_of(m_items.begin(), m_items.end(), [&](const std::shared_ptr<EquationItem>& other) {
                  return other && other->keptOperatorType() == QVCalculatorOperatorTypePercentage
                      && other->isEqual(item.get());
              });
    }
    if (!refused)
        m_items.push_back(item);
    if (keptAside)
        m_items.push_back(keptAside);

    // The operand itself, not a copy, becomes the running value and the number "=" repeats. Digits
    // typed into it later show at once, and takeRoles recognises it by its address.
    if (auto operand = asOperand(item)) {
        m_intermediateResult = operand;
        m_repeatableNumberInput = operand;
    }
    reduce();
}

void QVCalculatorEquation::reduce()
{
    const QVAbacorState* state = engineState();
    // The reduced part stays reduced while only numbers change in place (a number is an operand
    // whatever its digits); an operator changed in place, or more changes than are noted, and the
    // whole list is walked again.
    std::size_t prefix = m_reducedPrefix;
    if (prefix > 0 && latestItemChangeRevision() > m_reducedRevision) {
        auto changes = itemChangesSince(m_reducedRevision);
        bool onlyOperands = changes.complete;
        for (std::size_t change = 0; change < changes.count && onlyOperands; ++change)
            onlyOperands = changes.operands[change];
        if (!onlyOperands)
            prefix = 0;
    }
    // The reducer's return value is noted as the first index it changed, so the other caches drop
    // what follows it.
    noteListChange(m_reducer->reduce(m_items, state, prefix));
    // Must come after noteListChange, which can only lower the prefix and would undo this. The
    // revision is also read after reducing, so that items touched by the reducer itself do not
    // count as later edits.
    m_reducedPrefix = m_items.size();
    m_reducedRevision = latestItemRevision();
}

// The index is the first position whose item may differ; everything before it stays cached. Each
// bound only moves down, so calling this before or after the change, or twice, gives the same
// outcome, and passing the list's size means nothing existing changed. For 5 × ( 3 the parenthesis
// counts are 0, 0, 1, 1; a change at index 2 leaves 0, 0 to count on from.
void QVCalculatorEquation::noteListChange(std::size_t index)
{
    m_reducedPrefix = std::min(m_reducedPrefix, index);
    m_percentageFreePrefix = std::min(m_percentageFreePrefix, index);
    if (index < m_openParentheses.size())
        m_openParentheses.resize(index);
    m_textCache.changedFrom = std::min(m_textCache.changedFrom, index);
    m_unmarkedExponentsFrom = std::min(m_unmarkedExponentsFrom, index);
    m_runningValue.listChanged(index);
}

// Sets the flag both ways: a number right after an engineering exponent gets it, and any other
// number loses it, so one that has moved does not keep a stale mark. The first item has no
// predecessor and cannot be an exponent.
void QVCalculatorEquation::markExponentsFrom(std::size_t index) const
{
    for (; index < m_items.size(); ++index) {
        if (auto number = asNumberInput(m_items[index]))
            number->setIsExponent(
                index > 0 && hasType(m_items[index - 1], QVCalculatorOperatorTypeEngineeringExponent));
    }
}

// Moves the percentage-free prefix forward and stops on the first percentage without stepping over
// it. For 200 + 10 % it stops at index 3, so the next call answers after one look, and a plain
// list is not scanned again from the start on each key.
bool QVCalculatorEquation::hasPercentages()
{
    for (; m_percentageFreePrefix < m_items.size(); ++m_percentageFreePrefix) {
        auto type = itemType(m_items[m_percentageFreePrefix].get());
        if (type == QVCalculatorOperatorTypePercentage || type == QVCalculatorOperatorTypeAdditivePercentage)
            return true;
    }
    return false;
}

// Brings each percentage in line with what now stands before it, turning plain ones into additive
// ones and back as needed. Returns the index of the first object replaced, or the list's size when
// there is none, ready for noteListChange. An additive item updated in place remains the same
// object and does not count.
std::size_t QVCalculatorEquation::refreshPercentages(EquationItems& items, const QVAbacorState* state) const
{
    std::size_t firstReplaced = items.size();
    // In list order, so that each source value already counts the percentages before it, as when
    // they were typed one after the other.
    for (std::size_t index = 0; index < items.size(); ++index) {
        auto type = itemType(items[index].get());
        if (type != QVCalculatorOperatorTypePercentage && type != QVCalculatorOperatorTypeAdditivePercentage)
            continue;
        auto additive = std::dynamic_pointer_cast<AdditivePercentageOperator>(items[index]);
        if (type == QVCalculatorOperatorTypeAdditivePercentage && !additive)
            continue;
        std::shared_ptr<AdditivePercentageOperator> now;
        // A percentage is additive only when an operand and, before that, a + or - precede it. In
        // 200 + 10 % the percentage is at index 3, the operand 10 at 2 and the + at 1; the source
        // is the first two items, 200 +, and its value is the base. Without a source value the
        // percentage is treated as plain.
        if (index >= 2 && isOperand(items[index - 1]) && isAdditiveItem(items[index - 2])) {
            EquationItems source(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(index - 1));
            if (auto sourceValue = m_solver->solveIntermediate(source, state)->output())
                now = AdditivePercentageOperator::create(
                    asOperand(items[index - 1]), asOperator(items[index - 2]), sourceValue);
        }
        if (additive && now) {
            // The same item, brought up to date.
            additive->setValue(now->value());
            additive->setPercentageValue(now->percentageValue());
            additive->setAdditiveOperator(now->additiveOperator());
        } else if (additive) {
            // Its base is gone, for instance when the + in 200 + 10 % was replaced by ×, so the
            // item goes back to a plain percentage.
            items[index] = PercentageOperator::create();
            firstReplaced = std::min(firstReplaced, index);
        } else if (now) {
            items[index] = now;
            firstReplaced = std::min(firstReplaced, index);
        }
    }
    return firstReplaced;
}

// A negative index is ignored and one past the end appends. Unlike addItem, this applies no key
// rules and does not reduce.
void QVCalculatorEquation::insertItem(const std::shared_ptr<EquationItem>& item, std::int64_t index)
{
    if (index < 0)
        return;
    auto position = std::min(static_cast<std::size_t>(index), m_items.size());
    noteListChange(position);
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(position), item);
}

void QVCalculatorEquation::insertItem(const std::shared_ptr<EquationItem>& item, std::int64_t position,
    const std::shared_ptr<EquationItem>& numberInput)
{
    auto number = asNumberInput(numberInput);
    auto found = std::find(m_items.begin(), m_items.end(), numberInput);
    if (!number || found == m_items.end())
        return;
    // The number is replaced by three items: a new number from the first half, the given item and
    // a new number from the second half. Nothing happens unless the number input is in the list,
    // matched by address. The place is kept as an offset because erase invalidates the iterator.
    auto halves = CalculatorOperatorHelper::splitWithOperand(*number, position);
    auto at = found - m_items.begin();
    noteListChange(static_cast<std::size_t>(at));
    m_items.erase(found);
    m_items.insert(m_items.begin() + at,
        { QVCalculatorOperatorNumberInput::create(halves[0]), item,
            QVCalculatorOperatorNumberInput::create(halves[1]) });
}

void QVCalculatorEquation::replaceItem(
    const std::shared_ptr<EquationItem>& item, const std::shared_ptr<EquationItem>& newItem)
{
    auto found = std::find(m_items.begin(), m_items.end(), item);
    if (found != m_items.end()) {
        noteListChange(static_cast<std::size_t>(found - m_items.begin()));
        // Matching is by address, and the first match is the one replaced. Roles must pass before
        // the assignment, because afterwards the slot already holds the new item and the old one
        // can no longer be compared.
        takeRoles(*found, newItem);
        *found = newItem;
    }
}

void QVCalculatorEquation::replaceItemAtIndex(std::int64_t index, const std::shared_ptr<EquationItem>& item)
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_items.size()) {
        noteListChange(static_cast<std::size_t>(index));
        takeRoles(m_items[static_cast<std::size_t>(index)], item);
        m_items[static_cast<std::size_t>(index)] = item;
    }
}

void QVCalculatorEquation::replaceLastItemWith(const std::shared_ptr<EquationItem>& item)
{
    // On an empty list this appends, and no roles are handed over.
    noteListChange(m_items.empty() ? 0 : m_items.size() - 1);
    if (m_items.empty()) {
        m_items.push_back(item);
    } else {
        takeRoles(m_items.back(), item);
        m_items.back() = item;
    }
}

// When the replaced item was the running value or the number "=" repeats, the new operand takes
// over that part. If 3 is the running value in 5 + 3 and is replaced by 4, the running value
// becomes 4 as well. A new item that is not an operand leaves both as they were.
void QVCalculatorEquation::takeRoles(
    const std::shared_ptr<EquationItem>& replaced, const std::shared_ptr<EquationItem>& item)
{
    auto operand = asOperand(item);
    if (!operand || !replaced)
        return;
    if (m_intermediateResult.get() == replaced.get())
        m_intermediateResult = operand;
    if (m_repeatableNumberInput.get() == replaced.get())
        m_repeatableNumberInput = operand;
}

// Removing an item leaves the running value and the repeatable number alone, even if they are that
// item. updateIntermediateResultToLastNumberInput or resetRepeatableNumberInput picks new ones.
void QVCalculatorEquation::removeItem(const std::shared_ptr<EquationItem>& item)
{
    auto found = std::find(m_items.begin(), m_items.end(), item);
    if (found != m_items.end()) {
        noteListChange(static_cast<std::size_t>(found - m_items.begin()));
        m_items.erase(found);
    }
}

void QVCalculatorEquation::removeItemAtIndex(std::int64_t index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_items.size()) {
        noteListChange(static_cast<std::size_t>(index));
        m_items.erase(m_items.begin() + index);
    }
}

void QVCalculatorEquation::removeItemsInRange(std::int64_t first, std::int64_t end)
{
    auto size = static_cast<std::int64_t>(m_items.size());
    // The end is exclusive and clamped to no less than first, so a reversed range removes nothing.
    // With four items, 2 to 9 removes the last two and 3 to 1 removes none.
    first = std::clamp<std::int64_t>(first, 0, size);
    end = std::clamp<std::int64_t>(end, first, size);
    noteListChange(static_cast<std::size_t>(first));
    m_items.erase(m_items.begin() + first, m_items.begin() + end);
}

void QVCalculatorEquation::removeLastItem()
{
    if (!m_items.empty()) {
        noteListChange(m_items.size() - 1);
        m_items.pop_back();
    }
}

void QVCalculatorEquation::removeAllItems()
{
    noteListChange(0);
    m_items.clear();
}

bool QVCalculatorEquation::insertItemInFrontOfLastNumberInput(const std::shared_ptr<EquationItem>& item)
{
    auto last
        = std::find_if(m_items.rbegin(), m_items.rend(), [](const auto& each) { return isOperand(each); });
    if (last == m_items.rend())
        return false;
    auto index = static_cast<std::int64_t>(std::distance(last, m_items.rend())) - 1;
    insertItem(item, std::max<std::int64_t>(index - 1, 0));
    return true;
}

std::int64_t QVCalculatorEquation::getNumberOfOpenParentheses() const
{
    // Counted on from the first item changed since the last count: a "(" or ")" key costs the same
    // however many brackets stand before it.
    auto& counts = m_openParentheses;
    if (counts.empty())
        counts.reserve(m_items.size()); // the first count (at "=", mostly) takes all its room at once
    // Each entry is the number of parentheses open after that item: 5 × ( 3 gives 0, 0, 1, 1 and
    // the answer 1. Keeping one count per item lets noteListChange cut the list anywhere and still
    // leave a correct total to continue from.
    for (std::size_t index = counts.size(); index < m_items.size(); ++index) {
        std::int64_t open = counts.empty() ? 0 : counts.back();
        if (hasType(m_items[index], QVCalculatorOperatorTypeParenthesesOpen))
            ++open;
        else if (hasType(m_items[index], QVCalculatorOperatorTypeParenthesesClose))
            --open;
        counts.push_back(open);
    }
    return counts.empty() ? 0 : counts.back();
}

// Turns the open list into a complete one, solves it and remembers what a further "=" repeats. The
// steps depend on their order: parentheses are completed before a trailing operator, and
// repeatables are read after solving, which may have replaced percentage items in the list.
void QVCalculatorEquation::close()
{
    // The count is read once, and each pass adds one ")". addItem drops an operator dangling
    // inside, so 2 × ( 3 + ends as 2 × ( 3 ) and is not completed with a second operand.
    for (auto open = getNumberOfOpenParentheses(); open > 0; --open)
        addItem(CloseParenthesesOperator::create());
    // An empty pair is filled, as a binary operator at the end is completed (5 × ( = is 5 × (5)):
    // with the value shown when it was opened, never with an operand the equation does not show.
    fillEmptyParentheses();
    // With 5 as the running value, 5 + becomes 5 + 5. If no running value is held, it is solved
    // from the list.
    if (itemIsBinaryOperator(topItem().get())) {
        auto operand
            = m_intermediateResult ? m_intermediateResult : runningValueBefore(m_items, m_items.size());
        noteListChange(m_items.size());
        m_items.push_back(operand->copy());
    }
    // A lone number takes the remembered function again: with x² remembered, 7 and "=" gives 7 x².
    // Binary operators are left out here.
    if (m_items.size() == 1 && m_repeatableOperator && !m_repeatableOperator->isBinaryOperator()
        && m_repeatableOperator->isRepeatable())
        addItem(m_repeatableOperator);
    processEquation();
    retrieveRepeatableItems();
    m_isClosed = true;
}

// Goes through the whole of close(), so the repeatable operator is picked again too; solveAgain,
// by contrast, renews just the result of a closed equation.
void QVCalculatorEquation::recalculate()
{
    if (!m_isClosed)
        return;
    reopen();
    close();
}

// Takes the cheapest way that is still right. A percentage depends on all that stands before it,
// so a list with one is refreshed and solved in full. Otherwise the running value resumes from its
// last state, and the solver takes over when it gives none.
void QVCalculatorEquation::calculateIntermediateResult()
{
    const QVAbacorState* state = engineState();
    if (hasPercentages()) {
        // Works on the real list so that its percentage items are current; the overload below
        // refreshes a list of its own.
        noteListChange(refreshPercentages(m_items, state));
        calculateIntermediateResult(m_items);
        return;
    }
    printItems(m_items);
    // Without percentages the running value resumes where the last key left it.
    if (auto running = m_runningValue.solve(m_items, state)) {
        takeRunningValue(std::move(running->output), std::move(running->repeatableOperator), m_items);
        return;
    }
    auto solved = m_solver->solveIntermediate(m_items, state);
    takeRunningValue(solved->output(), solved->repeatableOperator(), m_items);
}

// Solves the given list but stores the outcome in this equation. The copy holds the same item
// objects, so a percentage that must be replaced is replaced in the copy only, while an additive
// one is updated in place and shows in the caller's list too.
void QVCalculatorEquation::calculateIntermediateResult(const EquationItems& items)
{
    printItems(items);
    const QVAbacorState* state = engineState();
    EquationItems refreshed = items;
    refreshPercentages(refreshed, state);
    auto solved = m_solver->solveIntermediate(refreshed, state);
    takeRunningValue(solved->output(), solved->repeatableOperator(), items);
}

void QVCalculatorEquation::takeRunningValue(
    std::shared_ptr<Operand> output, std::shared_ptr<Operator> repeatable, const EquationItems& items)
{
    // A list that ends in "(" has no value of its own (what the solver makes of it pairs operands
    // that do not belong together): it shows the value of what stands before the "(", the value a
    // saved state shows again and that an empty pair is filled with.
    if (!items.empty() && hasType(items.back(), QVCalculatorOperatorTypeParenthesesOpen))
        output = runningValueBefore(items, items.size());
    else if (!output)
        output = runningValueFilled(items);
    // The same operand becomes the running value and the number "=" repeats; the copy must precede
    // the move, which empties output. It can still be null when the list has neither a value nor
    // an empty pair, so readers of the running value test for that.
    m_intermediateResult = output;
    m_repeatableNumberInput = std::move(output);
    m_repeatableOperator = std::move(repeatable);
}

// Gives the value of the first end items, skipping parentheses opened right before that point: for
// 5 × ( ( with end 4 it solves 5 ×. The result is not null, because zero stands in when there is
// nothing to solve or no value. Percentages are refreshed in a copy, so the caller's list keeps
// its items.
std::shared_ptr<Operand> QVCalculatorEquation::runningValueBefore(
    const EquationItems& items, std::size_t end) const
{
    while (end > 0 && hasType(items[end - 1], QVCalculatorOperatorTypeParenthesesOpen))
        --end;
    std::shared_ptr<Operand> output;
    if (end > 0) {
        const QVAbacorState* state = engineState();
        EquationItems before(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(end));
        refreshPercentages(before, state);
        output = m_solver->solveIntermediate(before, state)->output();
        if (!output)
            output = runningValueFilled(before);
    }
    return output ? output : numberInputHolding(DecimalNumber::zero());
}

// Solves a copy in which each empty pair has been filled, or returns null when there is no such
// pair. This and runningValueBefore call each other through fillEmptyParentheses; that ends
// because pairs are filled from the left, so the part handed back has no empty pair any more.
std::shared_ptr<Operand> QVCalculatorEquation::runningValueFilled(const EquationItems& items) const
{
    auto emptyPair
        = std::adjacent_find(items.begin(), items.end(), [](const auto& first, const auto& second) {
              return hasType(first, QVCalculatorOperatorTypeParenthesesOpen)
                  && hasType(second, QVCalculatorOperatorTypeParenthesesClose);
          });
    if (emptyPair == items.end())
        return nullptr;
    EquationItems filled = items;
    fillEmptyParentheses(filled, static_cast<std::size_t>(emptyPair - items.begin()) + 1);
    const QVAbacorState* state = engineState();
    refreshPercentages(filled, state);
    return m_solver->solveIntermediate(filled, state)->output();
}

// Puts into each empty pair the value of what precedes it and returns the index of the first
// insertion. In 5 × ( ) + ( ) the first pair gets 5 from 5 ×, making 5 × ( 5 ); the second gets 25
// from 5 × ( 5 ) +. The return value is 3, where the first 5 went in.
std::optional<std::size_t> QVCalculatorEquation::fillEmptyParentheses(
    EquationItems& items, std::size_t from) const
{
    std::optional<std::size_t> first;
    // Starts at 1 at the earliest because index - 1 is read.
    for (std::size_t index = std::max<std::size_t>(from, 1); index < items.size(); ++index) {
        if (!hasType(items[index - 1], QVCalculatorOperatorTypeParenthesesOpen)
            || !hasType(items[index], QVCalculatorOperatorTypeParenthesesClose))
            continue;
        auto operand = runningValueBefore(items, index - 1)->copy();
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), std::move(operand));
        if (!first)
            first = index;
    }
    return first;
}

void QVCalculatorEquation::fillEmptyParentheses()
{
    if (auto first = fillEmptyParentheses(m_items, 1))
        noteListChange(*first);
}

// Drops all that is cached for the list and solves it from the start. A closed equation gets a new
// result; an open one gets a new running value unless the stored one still fits the list.
void QVCalculatorEquation::solveAgain()
{
    noteListChange(0);
    if (m_isClosed) {
        processEquation(); // the result alone: what a repeated "=" repeats stays as stored
        return;
    }
    // The running value is the solve of the list, or, while a number is typed, that number (2
    // after 3 x², as the 2 typed shows): a stored one of those stays, with what "=" repeats.
    auto stored = m_intermediateResult;
    auto storedNumber = m_repeatableNumberInput;
    auto storedOperator = m_repeatableOperator;
    calculateIntermediateResult();
    auto last
        = std::find_if(m_items.rbegin(), m_items.rend(), [](const auto& item) { return isOperand(item); });
    // A stored value fits when it equals the new solve or the last operand, compared by number and
    // not by address. For 3 + 2 a stored 2 matches the last operand and stays, while a stored 9
    // matches neither and gives way. The three stored parts are put back together, as they belong
    // to one calculation.
    const bool legitimate = stored && m_intermediateResult
        && (stored->number() == m_intermediateResult->number()
            || (last != m_items.rend() && stored->number() == asOperand(*last)->number()));
    if (legitimate) {
        m_intermediateResult = std::move(stored);
        m_repeatableNumberInput = std::move(storedNumber);
        m_repeatableOperator = std::move(storedOperator);
    }
}

// Forgets a remembered function when no item of its type is left in the list. A binary operator is
// kept whether or not the list still has it.
void QVCalculatorEquation::dropRemovedRepeatableOperator()
{
    if (!m_repeatableOperator || m_repeatableOperator->isBinaryOperator())
        return;
    const auto type = m_repeatableOperator->operatorType();
    if (std::none_of(m_items.begin(), m_items.end(), [&](const auto& item) { return hasType(item, type); }))
        m_repeatableOperator = nullptr;
}

// Solves the completed list into m_result. The running evaluation has two ways of yielding
// nothing: an empty optional means it could not finish the list and the solver must do it, while a
// null operand inside means there is no value. No value becomes not-a-number, so a result object
// exists after each call.
void QVCalculatorEquation::processEquation()
{
    printItems(m_items);
    const QVAbacorState* state = engineState();
    std::shared_ptr<Operand> output;
    // Without percentages the evaluation the running values left is finished; with them, or for a
    // list that is not well formed, the whole list is solved again.
    auto running = hasPercentages() ? std::nullopt : m_runningValue.solveClosed(m_items, state);
    if (running) {
        output = std::move(*running);
    } else {
        noteListChange(refreshPercentages(m_items, state));
        output = m_solver->solve(m_items, state)->output();
    }
    DecimalNumber value = output ? output->number() : DecimalNumber::notANumber();
    // Rounds only when the state asks for formatting; with no state, the full value is kept.
    if (state && state->shouldApplyFormatting())
        value = roundUpNumber(value, state->numberOfDecimalPlaces());
    m_result = numberInputHolding(value);
}

// The last repeatable binary operator wins: for 2 + 3 × 4 that is ×. Without one, the first
// repeatable function is taken, and with neither the earlier choice stays.
void QVCalculatorEquation::retrieveRepeatableItems()
{
    for (auto item = m_items.rbegin(); item != m_items.rend(); ++item) {
        if (itemIsBinaryOperator(item->get()) && itemIsRepeatable(item->get())) {
            m_repeatableOperator = asOperator(*item);
            return;
        }
    }
    for (const auto& item : m_items) {
        if (isOperator(item) && !itemIsBinaryOperator(item.get()) && itemIsRepeatable(item.get())) {
            m_repeatableOperator = asOperator(item);
            return;
        }
    }
}

// Both fields get the first item if it is an operand, shared and not copied. A list that is empty
// or starts with "(" gives zero.
void QVCalculatorEquation::resetRepeatableNumberInput()
{
    std::shared_ptr<Operand> first = m_items.empty() ? nullptr : asOperand(m_items.front());
    if (!first)
        first = numberInputHolding(DecimalNumber::zero());
    m_repeatableNumberInput = first;
    m_intermediateResult = first;
}

// Changes the running value alone; what "=" repeats stays as it was.
void QVCalculatorEquation::updateIntermediateResultToLastNumberInput()
{
    auto last
        = std::find_if(m_items.rbegin(), m_items.rend(), [](const auto& each) { return isOperand(each); });
    m_intermediateResult
        = last != m_items.rend() ? asOperand(*last) : numberInputHolding(DecimalNumber::zero());
}

DecimalNumber QVCalculatorEquation::roundUpNumber(const DecimalNumber& number, std::int64_t places)
{
    Foundation::DecimalNumberHandler behavior(
        Foundation::RoundingMode::plain, scaleOfPlaces(places), false, false, false, false);
    return number.rounding(behavior);
}

// Holds the same item objects as the list, not copies: it records which items stood there, while
// digits typed into one of them later show through the snapshot too.
QVCalculatorEquation::Snapshot QVCalculatorEquation::snapshot() const
{
    return { m_items, m_result, m_intermediateResult, m_repeatableOperator, m_repeatableNumberInput,
        m_isClosed };
}

void QVCalculatorEquation::restore(Snapshot snapshot)
{
    // Any item may differ after a restore, so no cached prefix can be kept. The engine link is not
    // part of a snapshot and stays.
    noteListChange(0);
    m_items = std::move(snapshot.items);
    m_result = std::move(snapshot.result);
    m_intermediateResult = std::move(snapshot.intermediateResult);
    m_repeatableOperator = std::move(snapshot.repeatableOperator);
    m_repeatableNumberInput = std::move(snapshot.repeatableNumberInput);
    m_isClosed = snapshot.isClosed;
}

// Joins the items' texts, rewriting from the first item whose text may have changed. The reference
// returned is to a cache that the next call may rewrite, so copy it to keep it. Exponents are
// marked first, since that can alter numbers whose revisions are compared below.
const std::string& QVCalculatorEquation::itemsText() const
{
    markExponents();
    auto& cache = m_textCache;
    const auto* source = EquationItemTextSource::current();
    if (!source || !source->textsFollowContext()) {
        // Texts that may follow anything are asked for every time.
        cache.valid = false;
        cache.text.clear();
        for (const auto& item : m_items) {
            if (item)
                item->appendEquationDisplayText(cache.text);
        }
        return cache.text;
    }
    // A different stamp or text source makes all cached texts stale, so from stays 0 and the whole
    // text is written again.
    auto stamp = textContextStamp();
    auto& entries = cache.entries;
    std::size_t from = 0;
    if (cache.valid && cache.stamp == stamp && cache.source == source) {
        from = std::min(cache.changedFrom, entries.size());
        if (latestItemChangeRevision() > cache.revision) {
            // Numbers changed in place since: each one's first place in the list, or, when more
            // changed than are noted, the first number whose revision moved.
            auto changes = itemChangesSince(cache.revision);
            if (changes.complete) {
                for (std::size_t change = 0; change < changes.count; ++change) {
                    if (!changes.operands[change])
                        continue; // an operator's text follows its type alone
                    // The number a digit went to is usually the last item, and its only place.
                    if (!cache.hasRepeatedOperand && !entries.empty()
                        && changes.items[change] == entries.back().item) {
                        from = std::min(from, entries.size() - 1);
                        continue;
                    }
                    // The map knows the first place of each operand, and rewriting from there also
                    // covers any later place of the same object.
                    if (const std::size_t* found = cache.firstOperandPosition.find(changes.items[change]))
                        from = std::min(from, *found);
                }
            } else {
                for (std::size_t index = 0; index < from; ++index) {
                    if (m_items[index] && m_items[index]->revision() != entries[index].revision) {
                        from = index;
                        break;
                    }
                }
            }
        }
    }
    // Drop what follows `from`, then write the rest. The items from there on that are still the
    // objects they were (the number a digit went to) keep their entries; only their texts are new.
    // An object is told by its address and its kind: a new item made where a freed one was is
    // another item.
    from = std::min(from, entries.size());
    // Entries up to from are untouched, and those between from and same need just a new text. When
    // 12 + 3 becomes 12 + 34, from is 2 and same is 3: the text is cut after the +, 34 is
    // appended, and the last entry gets a new revision and end without touching the map.
    std::size_t same = from;
    while (same < entries.size() && same < m_items.size() && entries[same].item == m_items[same].get()
        && entries[same].operand == isOperand(m_items[same]))
        ++same;
    for (std::size_t index = same; index < entries.size(); ++index) {
        if (!entries[index].operand)
            continue;
        // Erases an operand only when the dropped place is the recorded first one; a later repeat
        // must not remove an entry that still holds. This has to run before the entries are cut
        // off.
        const std::size_t* found = cache.firstOperandPosition.find(entries[index].item);
        if (found && *found == index)
            cache.firstOperandPosition.erase(entries[index].item);
    }
    entries.resize(same);
    if (cache.firstOperandPosition.empty())
        cache.hasRepeatedOperand = false;
    // An entry's end is the length of the text after its item, so the previous entry tells where
    // to cut.
    cache.text.resize(from == 0 ? 0 : entries[from - 1].end);
    // An equation grows by an item a key: room for a typed expression's worth at the first text
    // (the list and the text grow as usual beyond it).
    if (entries.capacity() == 0) {
        entries.reserve(std::max<std::size_t>(m_items.size(), 32));
        cache.text.reserve(128);
    }
    for (std::size_t index = from; index < m_items.size(); ++index) {
        const auto& item = m_items[index];
        if (item)
            item->appendEquationDisplayText(cache.text);
        const std::uint64_t revision = item ? item->revision() : 0;
        if (index < same) {
            entries[index].revision = revision;
            entries[index].end = cache.text.size();
            continue;
        }
        const bool operand = isOperand(item);
        entries.push_back({ item.get(), operand, revision, cache.text.size() });
        if (operand && !cache.firstOperandPosition.insert(item.get(), index))
            cache.hasRepeatedOperand = true; // the map holds its first place only
    }
    cache.valid = true;
    // From here the text covers the whole list, and noteListChange lowers this again at the next
    // change. The revision below is read after the texts are written, so later edits compare as
    // newer.
    cache.changedFrom = m_items.size();
    cache.stamp = stamp;
    cache.source = source;
    cache.revision = latestItemRevision();
    return cache.text;
}

// A closed 2+3 reads 2+3=5. The joined form has its own buffer so that the cached item text stays
// intact for the next key. Like itemsText, this returns a reference that a later call may
// overwrite.
const std::string& QVCalculatorEquation::getStringRepresentation(bool withResult) const
{
    const std::string& text = itemsText();
    if (!withResult || !m_isClosed || !m_result)
        return text;
    auto& joined = m_textCache.withResult;
    joined.assign(text);
    joined += "=";
    joined
        += QVCalculatorTextHelper::sharedInstance()->getEquationTextForOperator(m_result.get()).value_or("");
    return joined;
}

std::string QVCalculatorEquation::description() const
{
    std::string text = "Class: " + std::string(className);
    text += "\r\tClosed: " + std::to_string(m_isClosed ? 1 : 0);
    text += "\r\tInput: \"";
    for (const auto& item : m_items)
        text += itemDescription(item.get()) + " ";
    text += "\"";
    if (m_intermediateResult)
        text += "\r\tIntermeditate Result: " + itemDescription(m_intermediateResult.get());
    if (m_result)
        text += "\r\tResult: " + itemDescription(m_result.get());
    text += "\r\tString representation: " + getStringRepresentation(true);
    return text;
}

void QVCalculatorEquation::printItems(const EquationItems& items)
{
    // One line per item on every key: composed only when the framework's log would write it.
    if (!Log::default_()->writesDebug())
        return;
    for (std::size_t index = 0; index < items.size(); ++index)
        LogBridge::debug(std::to_string(index) + " => " + itemDescription(items[index].get()));
}

const Foundation::ArchiveClass& QVCalculatorEquation::archiveClass()
{
    static const Foundation::ArchiveClass archiveClass { std::string(className) };
    return archiveClass;
}

// Neither the engine link nor the caches are stored. An equation read back uses the shared engine
// until setAbacor is called and builds its caches anew.
void QVCalculatorEquation::encodeWithCoder(Foundation::KeyedArchiver& coder) const
{
    coder.encodeObject(m_result, resultKey);
    coder.encodeArrayOfObjects(m_items, operationsKey);
    coder.encodeBool(m_isClosed, isClosedKey);
    coder.encodeObject(m_intermediateResult, intermediateResultKey);
    coder.encodeObject(m_repeatableOperator, repeatableOperationKey);
    coder.encodeObject(m_repeatableNumberInput, repeatableNumberInputKey);
}

std::shared_ptr<QVCalculatorEquation> QVCalculatorEquation::initWithCoder(Foundation::KeyedUnarchiver& coder)
{
    auto equation = std::make_shared<QVCalculatorEquation>(Token {});
    equation->m_result = coder.decodeObjectOfClass<Operand>(resultKey);
    if (auto items = coder.decodeArrayOfObjectsOfClass<EquationItem>(operationsKey)) {
        // Whole or not at all: an equation with a hole (3×(4+5 read back as ×(4+5) would calculate
        // something nobody typed.
        for (std::size_t index = 0; index < items->size(); ++index) {
            if (!(*items)[index])
                coder.failWithError("Item " + std::to_string(index + 1) + " of the equation's "
                    + std::to_string(items->size())
                    + " cannot be read: it is damaged or of a class this calculator does not know.");
        }
        equation->m_items = std::move(*items);
    }
    equation->m_isClosed = coder.decodeBool(isClosedKey);
    // The closed flag must be read before this check, because it decides which endings are
    // allowed. An index equal to the number of items means that each item fits but the list ends
    // wrongly, hence the second message. The first message counts from 1, so index 0 is reported
    // as item 1.
    if (auto misplaced = EquationShape::firstMisplacedItem(equation->m_items, equation->m_isClosed)) {
        const std::size_t count = equation->m_items.size();
        coder.failWithError(*misplaced < count
                ? "Item " + std::to_string(*misplaced + 1) + " of the equation's " + std::to_string(count)
                    + " stands where no key puts it: the equation is not one this calculator builds."
                : "The equation's " + std::to_string(count)
                    + " items end where no closed equation ends: it is not one this calculator builds.");
    }
    // Read after the shape check, so a rejected list stops the decoding first. A missing running
    // value stays null, and close then works one out from the list when it needs an operand.
    equation->m_intermediateResult = coder.decodeObjectOfClass<Operand>(intermediateResultKey);
    equation->m_repeatableOperator = coder.decodeObjectOfClass<Operator>(repeatableOperationKey);
    equation->m_repeatableNumberInput = coder.decodeObjectOfClass<Operand>(repeatableNumberInputKey);
    return equation;
}

} // namespace Abacor
