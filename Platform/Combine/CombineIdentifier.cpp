/*
 * Numbers default-made identifiers from one process-wide counter.
 */
#include "Platform/Combine/CombineIdentifier.h"

#include <atomic>

namespace Combine {

namespace {
std::atomic<std::uint64_t> s_next { 1 };
}

// Relaxed ordering is enough, as only uniqueness matters.
CombineIdentifier::CombineIdentifier() noexcept
    : m_value(s_next.fetch_add(1, std::memory_order_relaxed))
{ }

} // namespace Combine
