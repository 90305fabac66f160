/*
 * Edits an equation held as a list of shared items, operands and operators, one input at a time.
 * The general perform checks the index and then picks the handler for the kind of input: operator,
 * digit, backspace, clear or sign change. Pasting and the plain insert, remove and replace calls
 * change the list directly. Without an index an edit works at the end of the list. Handlers answer
 * whether something was done and which index to select next, so that index has to fit the list as
 * it stands after the edit.
 */
#include "FractionAbacor/Equation/Composer/FractionEquationComposer.h"

#include "FractionAbacor/Model/FractionOperand.h"
#include "FractionAbacor/Model/FractionOperator.h"

#include <type_traits>
#include <utility>

namespace Abacor {

namespace {

using Digit = FractionEquationComposerOperandDigitInput;
using Item = FractionEquation::Item;
using Index = FractionEquationComposerIndex;
using OptionalIndex = std::optional<FractionEquationComposerIndex>;
using PerformResult = FractionEquationComposer::PerformResult;

// Gives null for an operator and for a null item alike, so the outcome of item() can be passed in
// without a check.
const FractionOperandType* asOperand(const Item& item)
{
    return dynamic_cast<const FractionOperandType*>(item.get());
}

bool isOperator(const Item& item)
{
    return dynamic_cast<const FractionOperator*>(item.get()) != nullptr;
}

// The operand put before an operator that starts an equation or is inserted inside one.
Item zeroOperand()
{
    // Mutable, so that typing can go on in it; the lone zero gives way to the next digit typed.
    return FractionOperandMutable::create({ Digit::zero }, {}, {}, false);
}

Item operatorItem(FractionOperatorInput input)
{
    return std::make_shared<FractionOperator>(input);
}

// How a pasted operand is stored: a mutable one is shared, an immutable one is copied as it is.
Item pastedItem(const FractionOperandType& operand)
{
    if (dynamic_cast<const FractionOperandMutable*>(&operand))
        return operand.mutable_();
    return std::make_shared<FractionOperand>(operand.unmutable());
}

// Hands the index back unchanged, so a refused input does not move the selection.
PerformResult refused(OptionalIndex index)
{
    return { false, index };
}

// Only for positions already checked: a negative one would wrap to a huge index.
std::size_t at(std::int64_t position)
{
    return static_cast<std::size_t>(position);
}

} // namespace

std::shared_ptr<FractionEquationComposer> FractionEquationComposer::create(
    std::shared_ptr<FractionEquation> equation)
{
    return std::make_shared<FractionEquationComposer>(Token {}, std::move(equation));
}

// A null equation is replaced by a new one, so the other methods use m_equation without testing
// it. The equation is shared and not copied, so other holders of the pointer see the same object.
FractionEquationComposer::FractionEquationComposer(Token, std::shared_ptr<FractionEquation> equation)
    : m_equation(equation ? std::move(equation) : FractionEquation::create())
{ }

void FractionEquationComposer::setEquation(std::shared_ptr<FractionEquation> equation)
{
    m_equation = equation ? std::move(equation) : FractionEquation::create();
}

FractionEquation::Item FractionEquationComposer::item(OptionalIndex index) const
{
    const auto& items = m_equation->components();
    // No index means the last item, and an empty equation has none.
    if (!index)
        return items.empty() ? nullptr : items.back();
    std::int64_t i = index->itemIndex();
    if (i < 0 || i >= count())
        return nullptr;
    return items[at(i)];
}

bool FractionEquationComposer::insert(FractionEquation::Item item, OptionalIndex index)
{
    if (!item)
        return false;
    auto& items = components();
    if (!index) {
        items.push_back(std::move(item));
        return true;
    }
    std::int64_t i = index->itemIndex();
    // The position count() is allowed here and appends, while removing and replacing need an item
    // that exists and stop one position earlier.
    if (i < 0 || i > count())
        return false;
    items.insert(items.begin() + i, std::move(item));
    return true;
}

bool FractionEquationComposer::removeItem(OptionalIndex index)
{
    auto& items = components();
    if (!index) {
        if (items.empty())
            return false;
        items.pop_back();
        return true;
    }
    std::int64_t i = index->itemIndex();
    if (i < 0 || i >= count())
        return false;
    items.erase(items.begin() + i);
    return true;
}

bool FractionEquationComposer::replaceItem(OptionalIndex index, FractionEquation::Item item)
{
    if (!item)
        return false;
    auto& items = components();
    if (!index) {
        if (items.empty())
            return false;
        items.back() = std::move(item);
        return true;
    }
    std::int64_t i = index->itemIndex();
    if (i < 0 || i >= count())
        return false;
    items[at(i)] = std::move(item);
    return true;
}

PerformResult FractionEquationComposer::perform(
    const FractionEquationComposerInput& input, OptionalIndex index)
{
    using Input = FractionEquationComposerInput;
    bool isAllClear = std::holds_alternative<Input::AllClear>(input.value());
    // The range runs from -1, before the first item, to count(), just past the last; with three
    // items -1 to 3 pass. Clearing everything needs no position, so it goes ahead with any index.
    if (index && (index->itemIndex() < -1 || index->itemIndex() > count())) {
        if (!isAllClear)
            return { false, std::nullopt };
    }
    return std::visit(
        [&](const auto& value) -> PerformResult {
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, Input::Operator>)
                return perform(value.operatorInput, index);
            else if constexpr (std::is_same_v<Value, Input::Operand>)
                return perform(value.operandInput, index);
            else if constexpr (std::is_same_v<Value, Input::Backspace>)
                return performBackspace(value.part, index);
            else if constexpr (std::is_same_v<Value, Input::Clear>)
                return performClear(index);
            else if constexpr (std::is_same_v<Value, Input::OperandPlusMinus>)
                return performOperandPlusMinus(index);
            else {
                components().clear();
                // No item is left to select, so the index is dropped.
                return { true, std::nullopt };
            }
        },
        input.value());
}

// Types one digit into one part of an operand. The steps are to find or create the operand, make
// it mutable, settle the zero cases, and then let actionToPerform decide what happens to the
// digits of that part.
PerformResult FractionEquationComposer::perform(FractionOperandInput operandInput, OptionalIndex index)
{
    Digit digit = operandInput.digitInput();
    FractionOperandPart part = operandInput.part();
    auto& items = components();

    // 1. The target operand, created when there is none to type into.
    bool createdOperand = false;
    std::int64_t position = 0;
    if (!index) {
        // A last operand goes on being typed into; after an operator, or in an empty equation, a
        // new one is started.
        if (!items.empty() && asOperand(items.back())) {
            position = count() - 1;
        } else {
            // A leading denominator zero would be ignored anyway; a whole-part zero is the operand 0
            // and a numerator zero is kept, so both start one.
            if (digit == Digit::zero && part == FractionOperandPart::denominator)
                return { false, std::nullopt };
            items.push_back(FractionOperandMutable::create());
            createdOperand = true;
            position = count() - 1;
        }
    } else {
        std::int64_t i = index->itemIndex();
        if (i < 0)
            return refused(index);
        if (i < count() && asOperand(items[at(i)])) {
            position = i;
        } else if (items.empty()) {
            items.push_back(FractionOperandMutable::create());
            createdOperand = true;
            position = 0;
        } else {
            // A digit aimed at an operator, or past the end of an equation that has items, is
            // refused: new operands are started at the end only by input without an index.
            return refused(index);
        }
    }

    // 2. Digits are typed into the mutable form, which takes the operand's place.
    Item& slot = items[at(position)];
    // The slot is rewritten only when the operand was not mutable yet. It is a reference into the
    // list, so nothing may be inserted or removed while it is in use.
    std::shared_ptr<FractionOperandMutable> target = asOperand(slot)->mutable_();
    if (target.get() != slot.get())
        slot = target;

    // Has to be read before the whole part is changed below, as it describes the operand as it was
    // found.
    const bool loneZero = target->integerDigits() == FractionOperandMutable::Digits { Digit::zero };
    bool storedDigit = true;
    if (digit == Digit::zero && part == FractionOperandPart::integer && target->numeratorDigits().empty()
        && target->denominatorDigits().empty() && (loneZero || target->integerDigits().empty())) {
        // A zero where there is no number yet is the operand 0; another one changes nothing.
        storedDigit = !loneZero;
        target->setIntegerDigits({ Digit::zero });
        return finishedDigit(storedDigit || createdOperand, createdOperand, index);
    }

    // 3. A lone zero whole part (a seeded result of 0, say) gives way to whatever is typed next.
    if (loneZero)
        target->setIntegerDigits({});

    // 4. and 5.
    FractionOperandMutable::Digits digits = target->digits(part);
    // The digits were read after the lone zero was dropped. Typing 5 into a whole part of 0
    // therefore finds an empty part and appends, which gives 5 and not 05.
    switch (actionToPerform(digit, part, digits)) {
    case PerformOperandAction::ignore:
        storedDigit = false;
        break;
    case PerformOperandAction::replace:
        digits.back() = digit;
        break;
    case PerformOperandAction::append:
        digits.push_back(digit);
        break;
    }
    if (storedDigit)
        target->setDigits(part, std::move(digits));

    // 6.
    return finishedDigit(storedDigit || createdOperand, createdOperand, index);
}

PerformResult FractionEquationComposer::finishedDigit(
    bool performed, bool createdOperand, OptionalIndex index)
{
    if (!index)
        return { performed, std::nullopt };
    return { performed, createdOperand ? index->nextItemIndex() : *index };
}

// Decides from the digits already in the part, changing nothing itself. The order of the tests
// matters: the limit comes first, so a full part takes no digit even where a lone zero could be
// replaced.
FractionEquationComposer::PerformOperandAction FractionEquationComposer::actionToPerform(
    Digit digit, FractionOperandPart operandPart, const FractionOperandMutable::Digits& components) const
{
    // No limit, or one below 1, means unlimited. With a limit of 3 the part 123 ignores a further
    // digit.
    if (m_operandPartLimit && *m_operandPartLimit >= 1
        && static_cast<std::int64_t>(components.size()) >= *m_operandPartLimit)
        return PerformOperandAction::ignore;
    // Only a numerator may start with zero; elsewhere a leading zero is dropped.
    if (components.empty() && digit == Digit::zero && operandPart != FractionOperandPart::numerator)
        return PerformOperandAction::ignore;
    // A numerator of 0 becomes 5 when 5 is typed and stays 0 when another zero is, so leading
    // zeros do not pile up.
    if (components.size() == 1 && components.front() == Digit::zero)
        return digit != Digit::zero ? PerformOperandAction::replace : PerformOperandAction::ignore;
    return PerformOperandAction::append;
}

PerformResult FractionEquationComposer::perform(FractionOperatorInput operatorInput, OptionalIndex index)
{
    auto& items = components();
    if (items.empty()) {
        items.push_back(zeroOperand());
        items.push_back(operatorItem(operatorInput));
        // The list is now a zero and the operator, so 2 is the position just past them.
        return { true, index ? OptionalIndex(Index(2)) : std::nullopt };
    }

    // An index on the last item or past it skips this block and is treated like no index.
    if (index && index->itemIndex() < count() - 1) {
        std::int64_t i = index->itemIndex();
        if (i >= 0 && isOperator(items[at(i)])) {
            // Swapped in place, so the operands on both sides and the selection stay as they are.
            items[at(i)] = operatorItem(operatorInput);
            return { true, index };
        }
        if (i >= 0) {
            // item, operator, zero operand, then what followed: the zero operand is selected.
            items.insert(items.begin() + i + 1, zeroOperand());
            // Inserting at the same position pushes the zero one to the right. With 3 + 4 and
            // index 0, a multiplication gives 3 * 0 + 4 and selects index 2, the zero.
            items.insert(items.begin() + i + 1, operatorItem(operatorInput));
            return { true, Index(i + 2) };
        }
        // Before the first item: zero operand, operator, then the equation; the operator is selected.
        items.insert(items.begin(), zeroOperand());
        items.insert(items.begin() + 1, operatorItem(operatorInput));
        // With 3 + 4 and index -1, a multiplication gives 0 * 3 + 4 and selects index 1.
        return { true, Index(1) };
    }

    // At the end an operator replaces a last operator rather than doubling it.
    if (isOperator(items.back()))
        items.pop_back();
    items.push_back(operatorItem(operatorInput));
    // The index is given up even when one was passed, so the following input works at the end.
    return { true, std::nullopt };
}

PerformResult FractionEquationComposer::performBackspace(FractionOperandPart part, OptionalIndex index)
{
    if (index && index->isBeforeFirstItem())
        return refused(index);
    if (components().empty())
        return refused(index);
    // This copy of the shared pointer keeps the item alive while the handlers below erase or
    // overwrite its slot; the operand reference passed on depends on it.
    Item target = item(index);
    if (!target)
        return refused(index);
    if (isOperator(target))
        return performBackspaceOnOperator(part, index);
    if (const FractionOperandType* operand = asOperand(target))
        return performBackspaceOn(*operand, part, index);
    return refused(index);
}

PerformResult FractionEquationComposer::performBackspaceOnOperator(
    FractionOperandPart part, OptionalIndex index)
{
    // An operator has no fraction parts, so only a backspace in the whole part can remove it.
    if (part != FractionOperandPart::integer)
        return refused(index);
    auto& items = components();
    if (!index) {
        items.pop_back();
        return { true, std::nullopt };
    }
    std::int64_t i = index->itemIndex();
    // Nothing follows a last operator, so it can go alone, and the item before it is selected.
    if (i == count() - 1) {
        items.pop_back();
        return { true, index->previousItemIndex() };
    }
    // An operator inside the equation goes together with an empty or zero operand before it (the
    // one an inserted operator brought along).
    if (i >= 1) {
        const FractionOperandType* before = asOperand(items[at(i - 1)]);
        if (before && (before->isEmpty() || before->isZero())) {
            // The later position is erased first, so that i - 1 still names the operand. In 3 * 0
            // + 4 a backspace on the plus removes it with the zero, which leaves 3 * 4 and selects
            // index 1.
            items.erase(items.begin() + i);
            items.erase(items.begin() + (i - 1));
            return { true, Index(i - 2) };
        }
    }
    // Taking an operator from between two operands that hold numbers would leave them side by
    // side, so 2 * 3 keeps its sign.
    return refused(index);
}

// Removes the last digit of one part and then decides whether the operand stays, empties in place
// or leaves the list. That depends on whether it was zero before, whether it is empty now, and
// where it stands.
PerformResult FractionEquationComposer::performBackspaceOn(
    const FractionOperandType& operand, FractionOperandPart operandPart, OptionalIndex index)
{
    auto& items = components();
    std::int64_t i = index ? index->itemIndex() : count() - 1;

    // An empty operand goes, with the operator before it when it has a position.
    if (operand.isEmpty()) {
        if (!index) {
            items.pop_back();
            return { true, std::nullopt };
        }
        // The first operand has no item before it to take along, so an empty one stays.
        if (i == 0)
            return refused(index);
        items.erase(items.begin() + i);
        items.erase(items.begin() + (i - 1));
        // An empty operand at index 2 after 3 and a plus goes together with the plus, which leaves
        // 3 selected at index 0.
        return { true, Index(i - 2) };
    }

    // Taken before the edit: a mutable operand is shared with the list, so removing the digit
    // changes this very object.
    bool wasZero = operand.isZero();
    std::shared_ptr<FractionOperandMutable> edited = operand.mutable_();
    FractionOperandMutable::Digits digits = edited->digits(operandPart);
    // A backspace in a part without digits does not spill over into another part.
    if (digits.empty())
        return refused(index);
    digits.pop_back();
    edited->setDigits(operandPart, std::move(digits));

    // A nonzero operand inside the equation keeps its place even when its last digit goes: in 5 +
    // 2 a backspace on the 5 leaves an empty operand before the plus, ready for a new number.
    if (!wasZero && index && i < count() - 1) {
        items[at(i)] = edited;
        return { true, index };
    }
    if (edited->isEmpty()) {
        if (!index) {
            items.pop_back();
            return { true, std::nullopt };
        }
        // The first operand is kept as an empty one, so the equation does not begin with an
        // operator.
        if (i == 0) {
            items[0] = edited;
            return { true, Index(0) };
        }
        items.erase(items.begin() + i);
        // Something still follows, so the item before goes as well: 3 + 0 * 4 loses the zero and
        // the plus, becomes 3 * 4 and selects index 0. At the end only the operand goes: 3 + 5
        // becomes 3 + with the plus selected at index 1.
        if (i < count()) {
            items.erase(items.begin() + (i - 1));
            return { true, Index(i - 2) };
        }
        return { true, Index(i - 1) };
    }
    items[at(i)] = edited;
    return { true, index };
}

// Clears a whole operand and refuses operators. Without an index the last operand leaves the list;
// with one an empty operand takes its place, so the positions of the other items and the selection
// still hold.
PerformResult FractionEquationComposer::performClear(OptionalIndex index)
{
    auto& items = components();
    if (items.empty() || (index && index->isBeforeFirstItem()))
        return refused(index);
    if (!asOperand(item(index)))
        return refused(index);
    if (!index) {
        items.pop_back();
        return { true, std::nullopt };
    }
    items[at(index->itemIndex())] = FractionOperandMutable::create();
    return { true, index };
}

// Flips the sign of the operand at the index, or of the last item when there is no index.
PerformResult FractionEquationComposer::performOperandPlusMinus(OptionalIndex index)
{
    auto& items = components();
    if (index && index->isBeforeFirstItem())
        return refused(index);
    Item target = item(index);
    if (const FractionOperandType* operand = asOperand(target)) {
        std::shared_ptr<FractionOperandMutable> edited = operand->mutable_();
        std::int64_t i = index ? index->itemIndex() : count() - 1;
        // Erasing drops the list's pointer to the operand, which target and edited still hold; the
        // mutable form then goes back at the same position.
        items.erase(items.begin() + i);
        edited->setIsNegative(!edited->isNegative());
        items.insert(items.begin() + i, edited);
        return { true, index };
    }
    // Starting a new operand is possible only at the end, so an index on an operator or past the
    // last item is refused.
    if (index)
        return refused(index);
    // With an empty equation or a last operator, an empty negative operand is added; digits typed
    // next without an index go into it, so minus and then 5 gives -5.
    auto negative = FractionOperandMutable::create();
    negative->setIsNegative(true);
    items.push_back(negative);
    return { true, std::nullopt };
}

// Replaces the operand at the index and nothing else: an operator or a position outside the list
// gives false and leaves the equation unchanged.
bool FractionEquationComposer::paste(const FractionOperandType& operand, Index index)
{
    std::int64_t i = index.itemIndex();
    if (i < 0 || i >= count())
        return false;
    auto& items = components();
    if (!asOperand(items[at(i)]))
        return false;
    items[at(i)] = pastedItem(operand);
    return true;
}

// Pastes at the end, which cannot be refused: a last operand is replaced, and after an operator or
// in an empty equation the pasted one is added, so two operands do not end up side by side.
void FractionEquationComposer::paste(const FractionOperandType& operand)
{
    auto& items = components();
    if (!items.empty() && asOperand(items.back()))
        items.back() = pastedItem(operand);
    else
        items.push_back(pastedItem(operand));
}

} // namespace Abacor
