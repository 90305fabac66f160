#pragma once

#include "Platform/Foundation/Date.h"
#include "QVFrameworkCoreLogic/Cache/CacheItemConfiguration.h"
#include "QVFrameworkCoreLogic/Cache/CacheItemType.h"
#include "QVFrameworkCoreLogic/Cache/Cacheable.h"

#include <memory>

namespace QVFrameworkCoreLogic {

// The object-style cache entry (`QVCacheItem`): a value of one of the three kinds, its settings, the
// start of its lifetime and free-form extra values kept with it. Shared: the memory layer holds the
// very object the caller stored, so a rolling read's new creation date is seen by every holder.
class CacheItem : public Cacheable {
public:
    static std::shared_ptr<CacheItem> create();

    CacheItem();

    CacheItemType cacheType() const noexcept { return m_cacheType; }
    void setCacheType(CacheItemType cacheType) noexcept { m_cacheType = cacheType; }

    std::shared_ptr<CacheItemConfiguration> cacheConfiguration() const override
    {
        return m_cacheConfiguration;
    }
    // Null gives a new configuration with the defaults: an entry always has one.
    void setCacheConfiguration(std::shared_ptr<CacheItemConfiguration> configuration);
    std::shared_ptr<CacheItemConfiguration> configuration() const { return m_cacheConfiguration; }
    void setConfiguration(std::shared_ptr<CacheItemConfiguration> configuration)
    {
        setCacheConfiguration(std::move(configuration));
    }

    Foundation::Date creationDate() const override { return m_creationDate; }
    void setCreationDate(Foundation::Date creationDate) override { m_creationDate = creationDate; }
    // Both set the creation date to the cache clock's current date.
    void resetCreationDate();
    void resetDate() { resetCreationDate(); }

private:
    CacheItemType m_cacheType = CacheItemType::serialized;
    std::shared_ptr<CacheItemConfiguration> m_cacheConfiguration;
    Foundation::Date m_creationDate;
};

} // namespace QVFrameworkCoreLogic
