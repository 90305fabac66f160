#include "QVFrameworkCoreLogic/Cache/Cacheable.h"

#include "QVFrameworkCoreLogic/Cache/CacheClock.h"

namespace QVFrameworkCoreLogic {

bool Cacheable::isExpired() const
{
    return isExpired(CacheClock::now());
}

bool Cacheable::isExpired(Foundation::Date now) const
{
    auto configuration = cacheConfiguration();
    double maximumAge = configuration ? configuration->maximumAge() : 0;
    if (!(maximumAge > 0))
        return false;
    double age = now.timeIntervalSince(creationDate());
    return age > maximumAge;
}

} // namespace QVFrameworkCoreLogic
