#include "QVFrameworkCoreLogic/Cache/CacheItemConfiguration.h"

namespace QVFrameworkCoreLogic {

std::shared_ptr<CacheItemConfiguration> CacheItemConfiguration::create()
{
    return std::make_shared<CacheItemConfiguration>();
}

std::shared_ptr<CacheItemConfiguration> CacheItemConfiguration::create(double maximumAge)
{
    return std::make_shared<CacheItemConfiguration>(maximumAge);
}

bool CacheItemConfiguration::isEqual(const CacheItemConfiguration* other) const noexcept
{
    if (!other)
        return false;
    return m_maximumAge == other->m_maximumAge && m_expireOnMemoryWarning == other->m_expireOnMemoryWarning
        && m_retainInBackStore == other->m_retainInBackStore && m_retainInMemory == other->m_retainInMemory
        && m_rollingExpiration == other->m_rollingExpiration && m_autoExpiration == other->m_autoExpiration
        && m_groupName == other->m_groupName;
}

} // namespace QVFrameworkCoreLogic
