#include "Abacor/Sources/Engine/Core/EquationItem.h"

#include "Abacor/Sources/Engine/Core/Operand.h"
#include "Abacor/Sources/Engine/Core/Operator.h"
#include "Abacor/Sources/Engine/Core/Parenthesis.h"

#include <atomic>
#include <thread>

namespace Abacor {

namespace {

// The latest changes, oldest overwritten first. Items belong to the main thread, but a model may be
// made or read elsewhere (a state from the watch), so the log is safe from any thread. It is asked
// after almost every key and written at every digit, so neither side takes a lock: a writer makes
// the sequence odd while it writes (writers wait for an even one), and a reader keeps what it read
// only when the sequence was the same even number before and after (a sequence lock). Entries are
// written with release and read with acquire: a reader that sees any part of a change being
// written sees the odd sequence after it, and reads again.
struct ChangeLog {
    struct Entry {
        std::atomic<std::uint64_t> revision { 0 };
        std::atomic<const EquationItem*> item { nullptr };
        std::atomic<bool> operand { false };
    };
    std::atomic<std::uint64_t> sequence { 0 };
    std::array<Entry, ItemChanges::capacity> entries {};
    std::atomic<std::size_t> next { 0 };
    // The revision of the latest change that fell out of the log.
    std::atomic<std::uint64_t> lastDropped { 0 };

    // The sequence, odd: the log is this writer's until `endWriting`.
    std::uint64_t beginWriting()
    {
        for (;;) {
            std::uint64_t even = sequence.load(std::memory_order_relaxed);
            if ((even & 1) == 0 && sequence.compare_exchange_weak(even, even + 1, std::memory_order_acquire))
                return even + 1;
            std::this_thread::yield(); // another writer is at work
        }
    }
    void endWriting(std::uint64_t odd) { sequence.store(odd + 1, std::memory_order_release); }
};

ChangeLog& changeLog()
{
    static ChangeLog log;
    return log;
}

} // namespace

std::atomic<std::uint64_t> EquationItem::s_latestRevision { 0 };
std::atomic<std::uint64_t> EquationItem::s_latestChange { 0 };

std::uint64_t EquationItem::nextRevision()
{
    return s_latestRevision.fetch_add(1, std::memory_order_relaxed) + 1;
}

EquationItem::EquationItem()
    : m_revision(nextRevision())
{ }

// The bases are named: GCC's -Wextra asks a copy constructor for them.
EquationItem::EquationItem(const EquationItem& other)
    : Foundation::Object() // NOLINT(readability-redundant-member-init)
    , Foundation::Coding() // NOLINT(readability-redundant-member-init)
    , m_revision(nextRevision())
    , m_kinds(other.m_kinds)
{ }

EquationItem& EquationItem::operator=(const EquationItem&)
{
    markChanged();
    return *this;
}

std::uint32_t EquationItem::learnTraits() const
{
    std::uint32_t traits = knownBit;
    const QVCalculatorOperatorType type = operatorType();
    traits |= (type >= 0 && type < static_cast<QVCalculatorOperatorType>(typeMask)
                      ? static_cast<std::uint32_t>(type)
                      : typeMask)
        << typeShift;
    if (const Operator* anOperator = operatorContract()) {
        if (anOperator->isBinaryOperator())
            traits |= binaryBit;
        traits |= (static_cast<std::uint32_t>(anOperator->precedence()) & precedenceMask) << precedenceShift;
    }
    m_traits.store(traits, std::memory_order_relaxed);
    return traits;
}

void EquationItem::markChanged()
{
    bool operand = operandContract() != nullptr;
    auto& log = changeLog();
    const std::uint64_t writing = log.beginWriting();
    m_revision = nextRevision();
    s_latestChange.store(m_revision, std::memory_order_relaxed);
    const std::size_t next = log.next.load(std::memory_order_relaxed);
    // The digits of a number change it key after key: a change of the item the latest entry holds
    // moves that entry's revision instead of taking another (for any revision asked about, the
    // item counts as changed after it exactly as before, and the log reaches further back).
    auto& latest = log.entries[(next + log.entries.size() - 1) % log.entries.size()];
    if (latest.item.load(std::memory_order_relaxed) == this
        && latest.operand.load(std::memory_order_relaxed) == operand) {
        latest.revision.store(m_revision, std::memory_order_release);
        log.endWriting(writing);
        return;
    }
    auto& slot = log.entries[next];
    if (slot.item.load(std::memory_order_relaxed))
        log.lastDropped.store(slot.revision.load(std::memory_order_relaxed), std::memory_order_release);
    slot.revision.store(m_revision, std::memory_order_release);
    slot.item.store(this, std::memory_order_release);
    slot.operand.store(operand, std::memory_order_release);
    log.next.store((next + 1) % log.entries.size(), std::memory_order_release);
    log.endWriting(writing);
}

ItemChanges itemChangesSince(std::uint64_t revision)
{
    auto& log = changeLog();
    ItemChanges changes; // built in place of the caller's (one object, returned by name)
    for (;;) {
        changes.count = 0;
        const std::uint64_t before = log.sequence.load(std::memory_order_acquire);
        if ((before & 1) == 0) {
            changes.complete = log.lastDropped.load(std::memory_order_acquire) <= revision;
            // From the latest back: the entries are in the order of their revisions, so the walk ends
            // at the first one the caller has seen (usually at once, or after the one change of a key).
            const std::size_t next = log.next.load(std::memory_order_acquire);
            for (std::size_t back = 1; back <= log.entries.size(); ++back) {
                const auto& entry = log.entries[(next + log.entries.size() - back) % log.entries.size()];
                const auto* item = entry.item.load(std::memory_order_acquire);
                if (!item || entry.revision.load(std::memory_order_acquire) <= revision)
                    break;
                changes.operands[changes.count] = entry.operand.load(std::memory_order_acquire);
                changes.items[changes.count++] = item;
            }
            if (log.sequence.load(std::memory_order_relaxed) == before)
                return changes;
        }
        std::this_thread::yield(); // a writer is at work
    }
}

bool equalItems(const EquationItem* left, const EquationItem* right)
{
    if (!left)
        return !right;
    return left->isEqual(right);
}

bool equalItemLists(
    std::span<const std::shared_ptr<EquationItem>> left, std::span<const std::shared_ptr<EquationItem>> right)
{
    if (left.size() != right.size())
        return false;
    for (std::size_t index = 0; index < left.size(); ++index) {
        if (!equalItems(left[index].get(), right[index].get()))
            return false;
    }
    return true;
}

// The contracts are views of the very object, which the caller holds as non-const.
std::shared_ptr<Operand> asOperand(const std::shared_ptr<EquationItem>& item)
{
    auto* contract = isOperand(item) ? item->operandContract() : nullptr;
    return contract ? std::shared_ptr<Operand>(item, const_cast<Operand*>(contract)) : nullptr;
}

std::shared_ptr<Operator> asOperator(const std::shared_ptr<EquationItem>& item)
{
    auto* contract = isOperator(item) ? item->operatorContract() : nullptr;
    return contract ? std::shared_ptr<Operator>(item, const_cast<Operator*>(contract)) : nullptr;
}

std::shared_ptr<Parenthesis> asParenthesis(const std::shared_ptr<EquationItem>& item)
{
    auto* contract = isParenthesis(item) ? item->parenthesisContract() : nullptr;
    return contract ? std::shared_ptr<Parenthesis>(item, const_cast<Parenthesis*>(contract)) : nullptr;
}

std::shared_ptr<QVCalculatorOperatorNumberInput> asNumberInput(const std::shared_ptr<EquationItem>& item)
{
    auto* contract = asNumberInput(item.get());
    return contract ? std::shared_ptr<QVCalculatorOperatorNumberInput>(
               item, const_cast<QVCalculatorOperatorNumberInput*>(contract))
                    : nullptr;
}

bool itemIsRepeatable(const EquationItem* item)
{
    const auto* anOperator = item ? item->operatorContract() : nullptr;
    return anOperator && anOperator->isRepeatable();
}

} // namespace Abacor
