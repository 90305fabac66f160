#pragma once

#include "Platform/Foundation/Dates/Date.h"

#include <functional>

namespace QVFrameworkCoreLogic {

// The current date as the cache reads it: the expiry rule, rolling refreshes and the database's
// expiry statements all ask here, so that tests can set the time instead of waiting for it.
class CacheClock {
public:
    using DateProvider = std::function<Foundation::Date()>;

    CacheClock() = delete;

    // The provider's date, or the system's when none is set.
    static Foundation::Date now();
    // An empty provider restores the system's date. Safe from any thread; a provider must not call
    // back into setDateProvider.
    static void setDateProvider(DateProvider provider);
};

} // namespace QVFrameworkCoreLogic
