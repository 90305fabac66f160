#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Abacor {

class EquationItem;

// A position for each item of a list that a cache asks about, found by the item's address: what the
// kept texts and running values ask to learn where a number changed in place stands. Held in one
// table of slots (open addressing, linear probing, at most half full; a removal moves the slots
// after it back, so no slot is ever marked gone), so that noting the numbers of a list costs no
// allocation each, and the table is one allocation, kept when cleared.
class ItemPositions {
public:
    // The item's position; null when none is noted (and for no item).
    const std::size_t* find(const EquationItem* item) const
    {
        const std::size_t slot = slotOf(item);
        return slot == none ? nullptr : &m_slots[slot].position;
    }
    // Notes the position of an item that has none; false, keeping the one noted, when it has one.
    // No item is never noted.
    bool insert(const EquationItem* item, std::size_t position)
    {
        if (!item)
            return false;
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        std::size_t slot = home(item);
        for (; m_slots[slot].item; slot = (slot + 1) & mask()) {
            if (m_slots[slot].item == item)
                return false;
        }
        m_slots[slot] = { item, position };
        ++m_count;
        return true;
    }
    void erase(const EquationItem* item)
    {
        std::size_t gap = slotOf(item);
        if (gap == none)
            return;
        // Each slot of the run after the gap whose item's home lies at or before the gap moves into
        // it (its probe from home is at least as long as the way back to the gap).
        for (std::size_t slot = (gap + 1) & mask(); m_slots[slot].item; slot = (slot + 1) & mask()) {
            const std::size_t fromHome = (slot - home(m_slots[slot].item)) & mask();
            const std::size_t fromGap = (slot - gap) & mask();
            if (fromHome >= fromGap) {
                m_slots[gap] = m_slots[slot];
                gap = slot;
            }
        }
        m_slots[gap] = {};
        --m_count;
    }
    void clear()
    {
        if (m_count == 0)
            return;
        for (auto& slot : m_slots)
            slot = {};
        m_count = 0;
    }
    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }

private:
    struct Slot {
        const EquationItem* item = nullptr;
        std::size_t position = 0;
    };
    static constexpr std::size_t firstSize = 32;
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    std::size_t slotOf(const EquationItem* item) const
    {
        if (!item || m_count == 0)
            return none;
        for (std::size_t slot = home(item);; slot = (slot + 1) & mask()) {
            if (m_slots[slot].item == item)
                return slot;
            if (!m_slots[slot].item)
                return none;
        }
    }

    std::size_t mask() const { return m_slots.size() - 1; }
    // Fibonacci hashing of the address: its top bits, for a table of a power of two.
    std::size_t home(const EquationItem* item) const
    {
        const auto bits = static_cast<unsigned>(std::countr_zero(m_slots.size()));
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item));
        return static_cast<std::size_t>((address * UINT64_C(0x9E3779B97F4A7C15)) >> (64 - bits));
    }
    void grow()
    {
        std::vector<Slot> old(m_slots.empty() ? firstSize : 2 * m_slots.size());
        old.swap(m_slots);
        m_count = 0;
        for (const auto& slot : old) {
            if (slot.item)
                insert(slot.item, slot.position);
        }
    }

    std::vector<Slot> m_slots; // a power of two of them, or none
    std::size_t m_count = 0;
};

} // namespace Abacor
