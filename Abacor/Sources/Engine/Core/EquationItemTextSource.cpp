#include "Abacor/Sources/Engine/Core/EquationItemTextSource.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Locale.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Abacor {

namespace {

std::mutex s_mutex;
std::shared_ptr<const EquationItemTextSource> s_source;
std::vector<std::shared_ptr<const EquationItemTextSource>> s_replaced; // never released: see install
std::atomic<const EquationItemTextSource*> s_current { nullptr };
std::atomic<std::uint64_t> s_configurationChanges { 0 };

} // namespace

TextContextStamp textContextStamp()
{
    return { s_configurationChanges.load(std::memory_order_relaxed), Foundation::Locale::currentGeneration(),
        Foundation::Bundle::stringsGeneration() };
}

void noteTextContextChange()
{
    s_configurationChanges.fetch_add(1, std::memory_order_relaxed);
}

void EquationItemTextSource::install(std::shared_ptr<const EquationItemTextSource> source)
{
    std::lock_guard lock(s_mutex);
    if (s_source)
        s_replaced.push_back(s_source);
    s_source = std::move(source);
    s_current.store(s_source.get(), std::memory_order_release);
    noteTextContextChange();
}

std::shared_ptr<const EquationItemTextSource> EquationItemTextSource::installed()
{
    std::lock_guard lock(s_mutex);
    return s_source;
}

const EquationItemTextSource* EquationItemTextSource::current()
{
    return s_current.load(std::memory_order_acquire);
}

} // namespace Abacor
