/*
 * Replaces a key's entry in memory under the lock, or just drops it.
 */
#include "QVFrameworkCoreLogic/Cache/CacheMemoryStorage.h"

namespace QVFrameworkCoreLogic {

void CacheMemoryStorage::set(std::shared_ptr<Cacheable> value, const std::string& key)
{
    auto configuration = value ? value->cacheConfiguration() : nullptr;
    std::lock_guard lock(m_lock);
    // Erased first, since emplace would keep an existing value.
    m_items.erase(key);
    if (configuration && configuration->retainInMemory())
        m_items.emplace(key, std::move(value));
}

} // namespace QVFrameworkCoreLogic
