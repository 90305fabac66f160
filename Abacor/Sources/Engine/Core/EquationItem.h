#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorPrecedence.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorType.h"
#include "Platform/Foundation/Coding.h"
#include "Platform/Foundation/Object.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Abacor {

class Operand;
class Operator;
class Parenthesis;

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

protected:
    EquationItem() = default;
    EquationItem(const EquationItem&) = default;
    EquationItem& operator=(const EquationItem&) = default;
};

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

// Operator questions asked of any item: what a non-operator (a number, a parenthesis, a missing
// item) answers is no, and the lowest precedence.
ABACOR_EXPORT bool itemIsBinaryOperator(const EquationItem* item);
ABACOR_EXPORT bool itemIsRepeatable(const EquationItem* item);
ABACOR_EXPORT QVCalculatorOperatorPrecedence itemPrecedence(const EquationItem* item);

} // namespace Abacor
