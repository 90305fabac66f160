#pragma once

#include <algorithm>
#include <concepts>
#include <limits>
#include <type_traits>
#include <utility>

namespace QVFrameworkCoreLogic {

// The smaller of (the larger of `input` and `min`) and `max`: when the bounds cross, `max` wins.
template<class T> T clip(const T& min, const T& input, const T& max)
{
    return std::min(std::max(input, min), max);
}

// The remainder of `value` divided by `divisor` (truncating, so it has the sign of `value`), plus
// `divisor` when that remainder is negative: for a positive divisor the result lies in 0 up to
// divisor - 1 (-1 and 5 give 4). For a negative divisor the same two steps apply (-1 and -5 give -6).
// Every input has a result and nothing overflows: a divisor of 0 gives 0, a divisor of -1 gives 0
// (also for the type's minimum, whose quotient would overflow), and a correction that would fall
// below the type's minimum (-1 and the minimum) gives the minimum.
template<std::integral T>
requires(!std::same_as<T, bool>) T positiveModulo(T value, T divisor)
{
    if (divisor == 0)
        return 0;
    if constexpr (std::is_signed_v<T>) {
        if (divisor == -1)
            return 0;
        T remainder = static_cast<T>(value % divisor);
        if (remainder >= 0)
            return remainder;
        if (divisor > 0)
            return static_cast<T>(remainder + divisor); // remainder > -divisor, so this fits
        T corrected;
        if (__builtin_add_overflow(remainder, divisor, &corrected))
            return std::numeric_limits<T>::min();
        return corrected;
    } else {
        return static_cast<T>(value % divisor);
    }
}

// A changed copy of `value`: `update` changes the copy in place. When `update` throws, the copy is
// discarded and the error passes to the caller.
template<class T, class Update> T with(T value, Update&& update)
{
    std::forward<Update>(update)(value);
    return value;
}

} // namespace QVFrameworkCoreLogic
