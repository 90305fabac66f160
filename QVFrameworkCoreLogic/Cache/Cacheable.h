#pragma once

#include "Platform/Foundation/Date.h"
#include "QVFrameworkCoreLogic/Cache/CacheItemConfiguration.h"

#include <memory>

namespace QVFrameworkCoreLogic {

// A value the cache stores: it carries its settings and the start of its lifetime, and codes itself
// in keyed form for the database.
class Cacheable {
public:
    virtual ~Cacheable() = default;

    virtual std::shared_ptr<CacheItemConfiguration> cacheConfiguration() const = 0;
    virtual Foundation::Date creationDate() const = 0;
    virtual void setCreationDate(Foundation::Date creationDate) = 0;

    // The expiry rule at the cache clock's current date.
    bool isExpired() const;
    // Expired when the configuration's maximum age is above 0 and the age (`now` minus the creation
    // date, negative for a creation date in the future) is strictly greater than it.
    bool isExpired(Foundation::Date now) const;
};

} // namespace QVFrameworkCoreLogic
