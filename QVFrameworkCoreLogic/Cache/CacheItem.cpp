#include "QVFrameworkCoreLogic/Cache/CacheItem.h"

#include "QVFrameworkCoreLogic/Cache/CacheClock.h"

namespace QVFrameworkCoreLogic {

std::shared_ptr<CacheItem> CacheItem::create()
{
    return std::make_shared<CacheItem>();
}

CacheItem::CacheItem()
    : m_cacheConfiguration(CacheItemConfiguration::create())
    , m_creationDate(CacheClock::now())
{ }

void CacheItem::setCacheConfiguration(std::shared_ptr<CacheItemConfiguration> configuration)
{
    m_cacheConfiguration = configuration ? std::move(configuration) : CacheItemConfiguration::create();
}

void CacheItem::resetCreationDate()
{
    m_creationDate = CacheClock::now();
}

} // namespace QVFrameworkCoreLogic
