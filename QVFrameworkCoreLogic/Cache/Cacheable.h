#pragma once

#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Dates/Date.h"
#include "QVFrameworkCoreLogic/Cache/CacheItemConfiguration.h"

#include <memory>
#include <optional>

namespace QVFrameworkCoreLogic {

// A value the cache stores: it carries its settings and the start of its lifetime, and codes itself
// in keyed form (a binary property list) for the database. A Cacheable type T also offers
// `static std::shared_ptr<T> fromEncodedForm(std::span<const std::uint8_t>)`, which reads that form
// back and throws when it cannot.
class Cacheable {
public:
    virtual ~Cacheable() = default;

    virtual std::shared_ptr<CacheItemConfiguration> cacheConfiguration() const = 0;
    virtual Foundation::Date creationDate() const = 0;
    virtual void setCreationDate(Foundation::Date creationDate) = 0;

    // The keyed form as a binary property list; throws the coder's error when it cannot be made.
    virtual Foundation::Data encodedForm() const = 0;

    // A copy that shares no mutable state with this value (its configuration is a copy too), which
    // another thread may encode while the caller goes on changing the original. None when the value
    // cannot be copied so; the cache then encodes it on the caller's thread instead.
    virtual std::shared_ptr<Cacheable> snapshot() const { return nullptr; }

    // The encoding every store uses: the keyed form, or nothing when it cannot be made, in which case
    // the failure is reported to the assertion coordinator as "Failed to encode: " and the error's
    // description.
    std::optional<Foundation::Data> encoded() const;

    // The expiry rule at the cache clock's current date.
    bool isExpired() const;
    // Expired when the configuration's maximum age is above 0 and the age (`now` minus the creation
    // date, negative for a creation date in the future) is strictly greater than it.
    bool isExpired(Foundation::Date now) const;
};

} // namespace QVFrameworkCoreLogic
