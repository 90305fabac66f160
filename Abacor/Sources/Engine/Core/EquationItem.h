#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorPrecedence.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorType.h"
#include "Platform/Foundation/Coding/Coding.h"
#include "Platform/Foundation/Runtime/Object.h"

#include <array>
#include <atomic>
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
// None of the members and functions here fail; a missing item gets the answer each one names.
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

    // The contracts the item implements, noted by their constructors: what the kind questions
    // below read, without a call (every key asks them of many items).
    enum class Kind : std::uint8_t { operand = 1, anOperator = 2, parenthesis = 4, numberInput = 8 };
    bool hasKind(Kind kind) const { return (m_kinds & static_cast<std::uint8_t>(kind)) != 0; }

    // operatorType(), and for an operator isBinaryOperator() and precedence(), as read at the first
    // question and kept (a relaxed atomic: items are read from other threads too). An item whose
    // answers change calls forgetTraits() after each change.
    QVCalculatorOperatorType keptOperatorType() const
    {
        const std::uint32_t traits = keptTraits();
        const std::uint32_t type = (traits >> typeShift) & typeMask;
        return type == typeMask ? operatorType() : static_cast<QVCalculatorOperatorType>(type);
    }
    bool keptIsBinaryOperator() const { return (keptTraits() & binaryBit) != 0; }
    QVCalculatorOperatorPrecedence keptPrecedence() const
    {
        return static_cast<QVCalculatorOperatorPrecedence>(
            (keptTraits() >> precedenceShift) & precedenceMask);
    }

protected:
    EquationItem();
    // A copy is another item: it gets a revision of its own.
    EquationItem(const EquationItem&);
    EquationItem& operator=(const EquationItem&);
    // Gives the item a new revision and notes it among the recent changes (itemChangesSince).
    void markChanged();
    void noteKind(Kind kind) { m_kinds |= static_cast<std::uint8_t>(kind); }
    void forgetTraits() { m_traits.store(0, std::memory_order_relaxed); }

private:
    static constexpr std::uint32_t knownBit = 1;
    static constexpr std::uint32_t binaryBit = 2;
    static constexpr unsigned precedenceShift = 2;
    static constexpr std::uint32_t precedenceMask = 7;
    static constexpr unsigned typeShift = 8;
    static constexpr std::uint32_t typeMask = 0xff; // also: a type that does not fit, asked each time
    std::uint32_t keptTraits() const
    {
        const std::uint32_t traits = m_traits.load(std::memory_order_relaxed);
        return traits != 0 ? traits : learnTraits();
    }
    std::uint32_t learnTraits() const;

    // Read by the caches at almost every key: loads, not calls (see the functions of their names).
    friend std::uint64_t latestItemRevision();
    friend std::uint64_t latestItemChangeRevision();
    static std::uint64_t nextRevision();
    static std::atomic<std::uint64_t> s_latestRevision;
    static std::atomic<std::uint64_t> s_latestChange; // the revision of the latest markChanged

    std::uint64_t m_revision;
    std::uint8_t m_kinds = 0;
    mutable std::atomic<std::uint32_t> m_traits { 0 };
};

// The latest revision given to any item: a cache notes it when it is filled.
inline std::uint64_t latestItemRevision()
{
    return EquationItem::s_latestRevision.load(std::memory_order_relaxed);
}
// The revision of the latest change (markChanged) of any item: above a cache's noted revision
// exactly when an item changed since it was filled (new items do not count).
inline std::uint64_t latestItemChangeRevision()
{
    return EquationItem::s_latestChange.load(std::memory_order_relaxed);
}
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
inline bool isOperand(const EquationItem* item)
{
    return item && item->hasKind(EquationItem::Kind::operand);
}
inline bool isOperator(const EquationItem* item)
{
    return item && item->hasKind(EquationItem::Kind::anOperator);
}
inline bool isParenthesis(const EquationItem* item)
{
    return item && item->hasKind(EquationItem::Kind::parenthesis);
}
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
// The item's operatorType(); QVCalculatorOperatorTypeNone for a missing item.
inline QVCalculatorOperatorType itemType(const EquationItem* item)
{
    return item ? item->keptOperatorType() : QVCalculatorOperatorTypeNone;
}

// The item seen through one contract (the same object), or null when it is not one.
inline const Operand* asOperand(const EquationItem* item)
{
    return item && item->hasKind(EquationItem::Kind::operand) ? item->operandContract() : nullptr;
}
ABACOR_EXPORT std::shared_ptr<Operand> asOperand(const std::shared_ptr<EquationItem>& item);
ABACOR_EXPORT std::shared_ptr<Operator> asOperator(const std::shared_ptr<EquationItem>& item);
ABACOR_EXPORT std::shared_ptr<Parenthesis> asParenthesis(const std::shared_ptr<EquationItem>& item);
// The item as the number item class, or null when it is none.
inline const QVCalculatorOperatorNumberInput* asNumberInput(const EquationItem* item)
{
    return item && item->hasKind(EquationItem::Kind::numberInput) ? item->numberInputContract() : nullptr;
}
ABACOR_EXPORT std::shared_ptr<QVCalculatorOperatorNumberInput> asNumberInput(
    const std::shared_ptr<EquationItem>& item);

// Operator questions asked of any item: what a non-operator (a number, a parenthesis, a missing
// item) answers is no, and the lowest precedence.
inline bool itemIsBinaryOperator(const EquationItem* item)
{
    return isOperator(item) && item->keptIsBinaryOperator();
}
ABACOR_EXPORT bool itemIsRepeatable(const EquationItem* item);
inline QVCalculatorOperatorPrecedence itemPrecedence(const EquationItem* item)
{
    return isOperator(item) ? item->keptPrecedence() : QVCalculatorOperatorPrecedence::lowest;
}

} // namespace Abacor
