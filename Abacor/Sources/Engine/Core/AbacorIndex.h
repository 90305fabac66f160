#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Runtime/Object.h"

#include <compare>
#include <cstdint>
#include <string>

namespace Abacor {

// A position inside an equation: the index of an item and the number of characters of that item's
// equation text before the position (0 = before its first character). Immutable; neither value is
// ever below 0, every way of making one clamps a negative value to 0. There is no position without
// values: zero() is the shared (0, 0).
//
// The boundary between two items can be written two ways, (i, length of item i) and (i + 1, 0);
// they are distinct positions.
class ABACOR_EXPORT AbacorIndex : public Foundation::Object {
public:
    AbacorIndex(std::int64_t itemIndex, std::int64_t offset);
    static AbacorIndex initWithItemIndex(std::int64_t itemIndex, std::int64_t offset)
    {
        return AbacorIndex(itemIndex, offset);
    }
    AbacorIndex(const AbacorIndex&) = default;
    AbacorIndex& operator=(const AbacorIndex&) = default;

    // The shared (0, 0), made on first use.
    static const AbacorIndex& zero();

    std::int64_t itemIndex() const { return m_itemIndex; }
    std::int64_t offset() const { return m_offset; }
    bool isZero() const { return m_itemIndex == 0 && m_offset == 0; }

    // The same position with one value replaced or moved (clamped; a move saturates instead of
    // overflowing).
    AbacorIndex indexWithItemIndex(std::int64_t itemIndex) const { return { itemIndex, m_offset }; }
    AbacorIndex indexWithOffset(std::int64_t offset) const { return { m_itemIndex, offset }; }
    AbacorIndex indexByAddingItemIndex(std::int64_t delta) const;
    AbacorIndex indexByAddingOffset(std::int64_t delta) const;

    // "AbacorIndex: itemIndex: 3, offset: 1".
    std::string description() const;

    // Another AbacorIndex with the same two values; false for any other object and for none.
    bool isEqual(const Foundation::Object* other) const;
    bool operator==(const AbacorIndex& other) const
    {
        return m_itemIndex == other.m_itemIndex && m_offset == other.m_offset;
    }
    // By item index, then by offset.
    std::strong_ordering operator<=>(const AbacorIndex& other) const
    {
        if (auto order = m_itemIndex <=> other.m_itemIndex; order != 0)
            return order;
        return m_offset <=> other.m_offset;
    }

private:
    std::int64_t m_itemIndex;
    std::int64_t m_offset;
};

} // namespace Abacor
