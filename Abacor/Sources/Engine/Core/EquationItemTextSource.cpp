#include "Abacor/Sources/Engine/Core/EquationItemTextSource.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Locale.h"

#include <atomic>
#include <mutex>

namespace Abacor {

namespace {

std::mutex s_mutex;
std::shared_ptr<const EquationItemTextSource> s_source;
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
    s_source = std::move(source);
    noteTextContextChange();
}

std::shared_ptr<const EquationItemTextSource> EquationItemTextSource::installed()
{
    std::lock_guard lock(s_mutex);
    return s_source;
}

} // namespace Abacor
