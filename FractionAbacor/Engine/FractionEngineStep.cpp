/*
 * Records one engine step and puts its item list together on demand. A step stores a Layout, a
 * view made of up to three pieces of shared lists, and input(), performedOn() and the debug text
 * all read through its size() and index operator. The public constructors first copy the caller's
 * items and wrap them as one whole list; the private one takes a layout whose items are already
 * frozen, so nothing is copied again.
 */
#include "FractionAbacor/Engine/FractionEngineStep.h"

#include "FractionAbacor/Model/FractionError.h"
#include "FractionAbacor/Model/FractionOperator.h"

#include <algorithm>

namespace Abacor {

namespace {

constexpr std::string_view rule = "----------------------------";

// The items' debug texts, as a list prints them: "[a, b, c]".
std::string listText(const FractionEngineStep::Items& items)
{
    std::string text = "[";
    for (std::size_t position = 0; position < items.size(); ++position) {
        if (position > 0)
            text += ", ";
        text += items[position] ? items[position]->debugDescription() : std::string("nil");
    }
    return text + "]";
}

} // namespace

// Tries the known kinds in turn. A null item matches none of the casts and comes back as null,
// which listText prints as nil.
std::shared_ptr<const FractionEquationItem> FractionEngineStep::frozenCopy(
    const std::shared_ptr<FractionEquationItem>& item)
{
    if (auto* operand = dynamic_cast<const FractionOperandType*>(item.get()))
        return std::make_shared<const FractionOperand>(operand->unmutable());
    if (auto* fractionOperator = dynamic_cast<const FractionOperator*>(item.get()))
        return std::make_shared<const FractionOperator>(*fractionOperator);
    if (auto* error = dynamic_cast<const FractionError*>(item.get()))
        return std::make_shared<const FractionError>(*error);
    return item;
}

FractionEngineStep::Items FractionEngineStep::frozenCopies(
    const std::vector<std::shared_ptr<FractionEquationItem>>& items)
{
    Items copies;
    copies.reserve(items.size());
    for (const auto& item : items)
        copies.push_back(frozenCopy(item));
    return copies;
}

// The count is read before items is moved from; a null list gives an empty layout.
FractionEngineStep::Layout FractionEngineStep::Layout::whole(std::shared_ptr<const Items> items)
{
    std::size_t count = items ? items->size() : 0;
    return Layout { std::move(items), count, nullptr, nullptr, 0 };
}

// Uses settledCount and not the length of settled, because the engine goes on appending to that
// list after the step is made.
std::size_t FractionEngineStep::Layout::size() const noexcept
{
    std::size_t restCount = rest && restStart < rest->size() ? rest->size() - restStart : 0;
    return settledCount + (current ? 1 : 0) + restCount;
}

// Takes the pieces off from the front. For the multiplication in 1 + 2 x 3 the layout is two
// settled items, the current 2, and the source list from index 3, five items in all; position 4
// becomes 2, then 1, and reads index 3 + 1 of the source. The position must be below size(), as
// nothing checks it here.
const std::shared_ptr<const FractionEquationItem>& FractionEngineStep::Layout::operator[](
    std::size_t position) const
{
    if (position < settledCount)
        return (*settled)[position];
    position -= settledCount;
    if (current) {
        if (position == 0)
            return current;
        --position;
    }
    return (*rest)[restStart + position];
}

FractionEngineStep::FractionEngineStep(const std::vector<std::shared_ptr<FractionEquationItem>>& input,
    ClosedRange range, FractionEngineStepAction action, const FractionOperandType& result,
    std::optional<FractionSimplifier::Result> simplifiedResult)
    : FractionEngineStep(Frozen {}, Layout::whole(std::make_shared<const Items>(frozenCopies(input))), range,
        std::move(action), result.unmutable(), std::move(simplifiedResult))
{ }

FractionEngineStep::FractionEngineStep(
    const std::vector<std::shared_ptr<FractionEquationItem>>& input, ClosedRange range, std::string message)
    : FractionEngineStep(Frozen {}, Layout::whole(std::make_shared<const Items>(frozenCopies(input))), range,
        FractionEngineStepAction::error(std::move(message)), FractionOperand::notANumber(), std::nullopt)
{ }

// The Frozen tag marks the caller's promise that the items will not change, since they are stored
// as given.
FractionEngineStep::FractionEngineStep(Frozen, Layout input, ClosedRange range,
    FractionEngineStepAction action, FractionOperand result,
    std::optional<FractionSimplifier::Result> simplifiedResult)
    : m_input(std::move(input))
    , m_range(range)
    , m_action(std::move(action))
    , m_result(std::move(result))
    , m_simplifiedResult(std::move(simplifiedResult))
{ }

FractionEngineStep::Items FractionEngineStep::input() const
{
    Items items;
    std::size_t count = m_input.size();
    items.reserve(count);
    for (std::size_t position = 0; position < count; ++position)
        items.push_back(m_input[position]);
    return items;
}

FractionEngineStep::Items FractionEngineStep::performedOn() const
{
    Items items;
    std::int64_t count = static_cast<std::int64_t>(m_input.size());
    // Cuts the range to the positions that exist: -1...0 on a list of one item gives position 0
    // alone. The arithmetic is signed, so an empty list makes last -1 and the loop does not run,
    // where an unsigned count would wrap.
    std::int64_t first = std::max<std::int64_t>(m_range.lowerBound, 0);
    std::int64_t last = std::min<std::int64_t>(m_range.upperBound, count - 1);
    for (std::int64_t position = first; position <= last; ++position)
        items.push_back(m_input[static_cast<std::size_t>(position)]);
    return items;
}

// Builds both lists anew for each call, so the cost grows with the length of the equation.
std::string FractionEngineStep::debugDescription() const
{
    std::string text(rule);
    text += "\nStep: " + m_action.debugDescription();
    text += "\ncomponents in: " + listText(input());
    text += "\nPerformed on: " + listText(performedOn());
    text += "\nResult: " + m_result.debugDescription();
    if (m_simplifiedResult)
        text += "\nSimplied Result " + m_simplifiedResult->debugDescription();
    text += "\n";
    text += rule;
    return text;
}

} // namespace Abacor
