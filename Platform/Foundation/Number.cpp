#include "Platform/Foundation/Number.h"

#include <cmath>
#include <limits>

namespace Foundation {

std::int64_t Number::integerValue() const
{
    if (m_kind != Kind::real)
        return m_integer;
    if (std::isnan(m_real))
        return 0;
    // 2^63 is exactly representable; everything at or beyond it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (m_real >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (m_real < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(m_real);
}

} // namespace Foundation
