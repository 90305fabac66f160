#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorPrecedence.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorType.h"
#include "Platform/Foundation/Coding.h"
#include "Platform/Foundation/Object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Abacor {

class Operand;
class Operator;
class Parenthesis;
class QVCalculatorOperatorNumberInput;

// One item of a standard equation: a number (Operand), an operator (Operator), a parenthesis
// (Parenthesis), or the "=" shown after a closed equation (ResultEquationItem). Items are shared
// objects, made by their classes' create() and held as std::shared_ptr<EquationItem>; where the
// equation speaks of "the same item" it means the same object. Every item can be archived (its
// class registers itself with the archive class registry), copied into a new object, and compared.
class ABACOR_EXPORT EquationItem : public Foundation::Object, public Foundation::Coding {
public:
    virtual QVCalculatorOperatorType operatorType() const = 0;
    // The item as it is written inside an equation.
    virtual std::string equationDisplayText() const = 0;
    // Appends equationDisplayText() to `text` (the equation's joined text); the number item writes
    // its kept text there without the temporary copies of a returned one.
    virtual void appendEquationDisplayText(std::string& text) const { text += equationDisplayText(); }

    // A new, independent object (the platform's copyWithZone:; the zone is not used).
    virtual std::shared_ptr<EquationItem> copyWithZone() const = 0;
    std::shared_ptr<EquationItem> copy() const { return copyWithZone(); }

    // The item's own equality test (the platform's isEqual:); null is never equal. Items without
    // a test of their own are equal only to themselves.
    virtual bool isEqual(const EquationItem* other) const { return other == this; }

    // The item through each contract it implements (null for the others): what the kind questions
    // below answer from, without a run-time type search (every key asks them of every item).
    virtual const Operand* operandContract() const { return nullptr; }
    virtual const Operator* operatorContract() const { return nullptr; }
    virtual const Parenthesis* parenthesisContract() const { return nullptr; }
    // The number item class itself (the engine and the texts treat it apart from other operands).
    virtual const QVCalculatorOperatorNumberInput* numberInputContract() const { return nullptr; }

    // A process-wide serial number, new for every item and after every change of what the item
    // shows or is worth (a digit typed into a number, a percentage brought up to date): the caches
    // of texts and running values tell a changed item from an unchanged one by it.
    std::uint64_t revision() const { return m_revision; }

protected:
    EquationItem();
    // A copy is another item: it gets a revision of its own.
    EquationItem(const EquationItem&);
    EquationItem& operator=(const EquationItem&);
    // Gives the item a new revision and notes it among the recent changes (itemChangesSince).
    void markChanged();

private:
    std::uint64_t m_revision;
};

// The latest revision given to any item: a cache notes it when it is filled.
ABACOR_EXPORT std::uint64_t latestItemRevision();
// The revision of the latest change (markChanged) of any item: above a cache's noted revision
// exactly when an item changed since it was filled (new items do not count).
ABACOR_EXPORT std::uint64_t latestItemChangeRevision();
// The items changed (markChanged) after `revision`, as far as the recent changes reach back:
// `complete` is false when more changed than are noted, and a cache must then check every item.
// New items are not changes: no cache holds them yet.
struct ItemChanges {
    static constexpr std::size_t capacity = 32;
    bool complete = true;
    std::size_t count = 0;
    // Only the first `count` entries are set (the rest are left as they are: this is asked after
    // almost every key, and it usually holds one change or none).
    std::array<const EquationItem*, capacity> items;
    std::array<bool, capacity> operands; // the item was an operand (items may be gone: never read them)
};
ABACOR_EXPORT ItemChanges itemChangesSince(std::uint64_t revision);

using EquationItems = std::vector<std::shared_ptr<EquationItem>>;

// Item equality: the left item's own test accepts the right one.
inline bool operator==(const EquationItem& left, const EquationItem& right)
{
    return left.isEqual(&right);
}
// The same for items that may be missing: two missing items are equal, a missing and a present
// one are not.
ABACOR_EXPORT bool equalItems(const EquationItem* left, const EquationItem* right);
// Same count, and the items at each position equal, tested in order up to the first unequal pair
// (lists of different counts compare no item). The reducer's test that a pass changed nothing.
ABACOR_EXPORT bool equalItemLists(std::span<const std::shared_ptr<EquationItem>> left,
    std::span<const std::shared_ptr<EquationItem>> right);

// What an item is. A missing item is none of them. Parentheses are not operators.
ABACOR_EXPORT bool isOperand(const EquationItem* item);
ABACOR_EXPORT bool isOperator(const EquationItem* item);
ABACOR_EXPORT bool isParenthesis(const EquationItem* item);
inline bool isOperand(const std::shared_ptr<EquationItem>& item)
{
    return isOperand(item.get());
}
inline bool isOperator(const std::shared_ptr<EquationItem>& item)
{
    return isOperator(item.get());
}
inline bool isParenthesis(const std::shared_ptr<EquationItem>& item)
{
    return isParenthesis(item.get());
}

// The item seen through one contract (the same object), or null when it is not one.
ABACOR_EXPORT std::shared_ptr<Operand> asOperand(const std::shared_ptr<EquationItem>& item);
ABACOR_EXPORT std::shared_ptr<Operator> asOperator(const std::shared_ptr<EquationItem>& item);
ABACOR_EXPORT std::shared_ptr<Parenthesis> asParenthesis(const std::shared_ptr<EquationItem>& item);
// The item as the number item class, or null when it is none.
ABACOR_EXPORT const QVCalculatorOperatorNumberInput* asNumberInput(const EquationItem* item);
ABACOR_EXPORT std::shared_ptr<QVCalculatorOperatorNumberInput> asNumberInput(
    const std::shared_ptr<EquationItem>& item);

// Operator questions asked of any item: what a non-operator (a number, a parenthesis, a missing
// item) answers is no, and the lowest precedence.
ABACOR_EXPORT bool itemIsBinaryOperator(const EquationItem* item);
ABACOR_EXPORT bool itemIsRepeatable(const EquationItem* item);
ABACOR_EXPORT QVCalculatorOperatorPrecedence itemPrecedence(const EquationItem* item);

} // namespace Abacor
