/*
 * Encodes a cache value without letting a coder's standard exception reach the caller, and decides
 * whether the value's lifetime has passed.
 */
#include "QVFrameworkCoreLogic/Cache/Cacheable.h"

#include "OrvaneContracts/Assertions/AssertionCoordinator.h"
#include "QVFrameworkCoreLogic/Cache/CacheClock.h"

#include <exception>
#include <string>

namespace QVFrameworkCoreLogic {

std::optional<Foundation::Data> Cacheable::encoded() const
{
    try {
        return encodedForm();
    } catch (const std::exception& error) {
        OrvaneContracts::AssertionCoordinator::assertionFailure(
            std::string("Failed to encode: ") + error.what(), __FILE__, __LINE__);
        return std::nullopt;
    }
}

bool Cacheable::isExpired() const
{
    return isExpired(CacheClock::now());
}

bool Cacheable::isExpired(Foundation::Date now) const
{
    auto configuration = cacheConfiguration();
    double maximumAge = configuration ? configuration->maximumAge() : 0;
    // A missing configuration, a limit of zero or below, or NaN means no expiry. With a limit of
    // 60, an age of 60 is still valid and 60.5 is expired.
    if (!(maximumAge > 0))
        return false;
    double age = now.timeIntervalSince(creationDate());
    return age > maximumAge;
}

} // namespace QVFrameworkCoreLogic
