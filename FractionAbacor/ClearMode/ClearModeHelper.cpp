/*
 * Reduces a cursor position to one item of the equation and reads the clear key's meaning off that
 * item; an empty equation has no such item and gives all clear.
 */
#include "FractionAbacor/ClearMode/ClearModeHelper.h"

#include "FractionAbacor/Model/FractionOperandType.h"

#include <cstdint>

namespace Abacor {

namespace {

ClearMode clearMode(const FractionEquation::Item& item)
{
    // The cast gives null for an operator and for a null item alike, so both end in all clear.
    auto* operand = dynamic_cast<const FractionOperandType*>(item.get());
    if (!operand || operand->isEmpty() || operand->isZero())
        return ClearMode::allClear;
    return ClearMode::clear;
}

} // namespace

ClearMode ClearModeHelper::clearMode(
    const FractionEquation& equation, std::optional<FractionEquationComposerIndex> index) const
{
    return index ? clearMode(equation, *index) : clearMode(equation);
}

ClearMode ClearModeHelper::clearMode(const FractionEquation& equation) const
{
    if (equation.isEmpty())
        return ClearMode::allClear;
    return Abacor::clearMode(equation.components().back());
}

ClearMode ClearModeHelper::clearMode(
    const FractionEquation& equation, FractionEquationComposerIndex index) const
{
    const auto& items = equation.components();
    auto count = static_cast<std::int64_t>(items.size());
    std::int64_t i = index.itemIndex();
    // An empty equation is turned away first because back() below needs an item. With three items,
    // 0 to 2 pick an item, 3 stands for the last one and 4 gives all clear.
    if (items.empty() || i < 0 || i > count)
        return ClearMode::allClear;
    if (i == count)
        return Abacor::clearMode(items.back());
    return Abacor::clearMode(items[static_cast<std::size_t>(i)]);
}

} // namespace Abacor
