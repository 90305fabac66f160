#pragma once

#include "OrvaneContracts/Services/Service.h"
#include "QVFrameworkCoreLogic/Cache/CacheItem.h"
#include "QVFrameworkCoreLogic/Cache/Cacheable.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace QVFrameworkCoreLogic {

// The central key-value cache: entries (`CacheItem` objects or any `Cacheable` value) stored under a
// string key, in the layers their configuration asks for. Nothing is reported to the caller: a value
// that cannot be stored is not stored, and a read that finds nothing usable gives none. Any thread
// may call it.
class CacheService : public virtual OrvaneContracts::Service {
public:
    // The type a generic read asks for: which entries in memory are one, and how a database row is
    // read back as one (throwing when it cannot be).
    struct CacheableType {
        bool (*isInstance)(const Cacheable& value);
        std::shared_ptr<Cacheable> (*decode)(std::span<const std::uint8_t> data);

        template<class T> static CacheableType of()
        {
            return { [](const Cacheable& value) { return dynamic_cast<const T*>(&value) != nullptr; },
                [](std::span<const std::uint8_t> data) -> std::shared_ptr<Cacheable> {
                    return T::fromEncodedForm(data);
                } };
        }
    };

    // Stores the item under the key: in memory, and in the back store (its row, and for the payload
    // types its payload file) as its configuration asks.
    virtual void set(std::shared_ptr<CacheItem> item, const std::string& key) = 0;
    // Stores any Cacheable value under the key: in memory, and as a whole in its database row.
    virtual void set(std::shared_ptr<Cacheable> value, const std::string& key) = 0;
    virtual void removeCacheItem(const std::string& key) = 0;
    // The entry of the key as the requested type (the erased form of get<T>).
    virtual std::shared_ptr<Cacheable> get(const CacheableType& type, const std::string& key) = 0;
    // With its payload read from its file.
    virtual std::shared_ptr<CacheItem> getCacheItem(const std::string& key) = 0;
    // With `loadData` false the payload file is not read, and a payload entry comes back without its
    // value unless memory holds it.
    virtual std::shared_ptr<CacheItem> getCacheItem(const std::string& key, bool loadData) = 0;
    virtual void wipeCompleteCache() = 0;
    // The entries of exactly that group ("" is a group of its own).
    virtual void wipeCompleteCache(const std::string& group) = 0;
    // Drops what has expired (the expiry sweep).
    virtual void wipeCompleteExpiredCache() = 0;

    // `get(_:forKey:)`: the entry of the key when it is, or its row reads back as, a T.
    template<class T> std::shared_ptr<T> get(const std::string& key)
    {
        return std::dynamic_pointer_cast<T>(get(CacheableType::of<T>(), key));
    }
};

} // namespace QVFrameworkCoreLogic
