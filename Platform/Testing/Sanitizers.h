#pragma once

namespace Testing {

// Whether this binary runs under AddressSanitizer or ThreadSanitizer (GCC and clang spell it
// differently). Their allocators stop the program where a plain one fails an allocation, and they
// slow processes that tests kill or time by a fixed budget.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif
#else
inline constexpr bool sanitized = false;
#endif

} // namespace Testing
