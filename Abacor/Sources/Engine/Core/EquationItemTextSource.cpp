/*
 * Holds the installed text source twice, as a shared owner guarded by a mutex and as a bare atomic
 * pointer read without locking, and advances a counter on each install so that kept texts go
 * stale.
 */
#include "Abacor/Sources/Engine/Core/EquationItemTextSource.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Abacor {

namespace {

std::mutex s_mutex;
std::shared_ptr<const EquationItemTextSource> s_source;
std::vector<std::shared_ptr<const EquationItemTextSource>> s_replaced; // never released: see install

} // namespace

std::atomic<const EquationItemTextSource*> EquationItemTextSource::s_current { nullptr };
std::atomic<std::uint64_t> EquationItemTextSource::s_configurationChanges { 0 };

void noteTextContextChange()
{
    EquationItemTextSource::s_configurationChanges.fetch_add(1, std::memory_order_relaxed);
}

void EquationItemTextSource::install(std::shared_ptr<const EquationItemTextSource> source)
{
    std::lock_guard lock(s_mutex);
    if (s_source)
        s_replaced.push_back(s_source);
    s_source = std::move(source);
    // Pairs with the acquire load in current(): a thread that sees the new pointer also sees the
    // source behind it fully built.
    s_current.store(s_source.get(), std::memory_order_release);
    noteTextContextChange();
}

std::shared_ptr<const EquationItemTextSource> EquationItemTextSource::installed()
{
    std::lock_guard lock(s_mutex);
    return s_source;
}

} // namespace Abacor
