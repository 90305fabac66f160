#pragma once

#include "QVFrameworkCoreLogic/Cache/Cacheable.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace QVFrameworkCoreLogic {

// The cache's memory layer: live entries by key, behind one lock. Nothing of it is persisted.
class CacheMemoryStorage {
public:
    using Items = std::unordered_map<std::string, std::shared_ptr<Cacheable>>;

    static std::shared_ptr<CacheMemoryStorage> create() { return std::make_shared<CacheMemoryStorage>(); }

    // Drops the key's entry, then keeps the value when its configuration retains it in memory.
    void set(std::shared_ptr<Cacheable> value, const std::string& key);

    // Every other use of the table (look-ups, removals, sweeps) runs inside `body`, with the lock held
    // for exactly that long. The lock is not recursive: `body` must not call back into this storage.
    template<class Body> decltype(auto) withItems(Body&& body)
    {
        std::lock_guard lock(m_lock);
        return std::forward<Body>(body)(m_items);
    }

private:
    std::mutex m_lock;
    Items m_items;
};

} // namespace QVFrameworkCoreLogic
