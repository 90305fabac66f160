#include "Abacor/Sources/Engine/Core/AbacorIndex.h"

#include <algorithm>
#include <limits>

namespace Abacor {

namespace {

std::int64_t saturatingAdd(std::int64_t value, std::int64_t delta)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(value, delta, &sum))
        return delta > 0 ? std::numeric_limits<std::int64_t>::max()
                         : std::numeric_limits<std::int64_t>::min();
    return sum;
}

} // namespace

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
    auto index = dynamic_cast<const AbacorIndex*>(other);
    return index && *index == *this;
}

} // namespace Abacor
