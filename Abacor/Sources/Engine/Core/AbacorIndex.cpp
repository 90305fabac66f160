/*
 * Positions are immutable values: each move builds a new one through the constructor, so its clamp
 * to 0 covers moves as well.
 */
#include "Abacor/Sources/Engine/Core/AbacorIndex.h"

#include "Abacor/Sources/Engine/Core/SaturatingArithmetic.h"

#include <algorithm>
#include <limits>

namespace Abacor {

AbacorIndex::AbacorIndex(std::int64_t itemIndex, std::int64_t offset)
    : m_itemIndex(std::max<std::int64_t>(itemIndex, 0))
    , m_offset(std::max<std::int64_t>(offset, 0))
{ }

const AbacorIndex& AbacorIndex::zero()
{
    static const AbacorIndex shared(0, 0);
    return shared;
}

AbacorIndex AbacorIndex::indexByAddingItemIndex(std::int64_t delta) const
{
    // The sum may still be negative here: item index 3 moved by -5 gives -2, which the constructor
    // turns into 0.
    return { saturatingAdd(m_itemIndex, delta), m_offset };
}

AbacorIndex AbacorIndex::indexByAddingOffset(std::int64_t delta) const
{
    return { m_itemIndex, saturatingAdd(m_offset, delta) };
}

std::string AbacorIndex::description() const
{
    return "AbacorIndex: itemIndex: " + std::to_string(m_itemIndex) + ", offset: " + std::to_string(m_offset);
}

bool AbacorIndex::isEqual(const Foundation::Object* other) const
{
    // The cast gives null for a missing object as well as for another type, so both compare
    // unequal.
    auto index = dynamic_cast<const AbacorIndex*>(other);
    return index && *index == *this;
}

} // namespace Abacor
