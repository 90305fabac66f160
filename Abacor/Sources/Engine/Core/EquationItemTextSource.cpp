#include "Abacor/Sources/Engine/Core/EquationItemTextSource.h"

#include <mutex>

namespace Abacor {

namespace {

std::mutex s_mutex;
std::shared_ptr<const EquationItemTextSource> s_source;

} // namespace

void EquationItemTextSource::install(std::shared_ptr<const EquationItemTextSource> source)
{
    std::lock_guard lock(s_mutex);
    s_source = std::move(source);
}

std::shared_ptr<const EquationItemTextSource> EquationItemTextSource::installed()
{
    std::lock_guard lock(s_mutex);
    return s_source;
}

} // namespace Abacor
