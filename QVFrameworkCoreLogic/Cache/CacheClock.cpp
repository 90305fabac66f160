/*
 * Reads the date from a replaceable provider kept in one mutex-guarded state. The pointer is
 * copied under the lock and the provider called after its release, so a provider replaced
 * meanwhile lives until its call ends.
 */
#include "QVFrameworkCoreLogic/Cache/CacheClock.h"

#include <memory>
#include <mutex>
#include <utility>

namespace QVFrameworkCoreLogic {

namespace {

struct ClockState {
    std::mutex mutex;
    std::shared_ptr<const CacheClock::DateProvider> provider;
};

ClockState& state()
{
    // Never destroyed: background work may read the clock while the process exits.
    static auto* clock = new ClockState;
    return *clock;
}

} // namespace

Foundation::Date CacheClock::now()
{
    std::shared_ptr<const DateProvider> provider;
    {
        std::lock_guard lock(state().mutex);
        provider = state().provider;
    }
    return provider ? (*provider)() : Foundation::Date::now();
}

void CacheClock::setDateProvider(DateProvider provider)
{
    // An empty function becomes a null pointer, which now() takes as the sign to use the system's
    // date.
    auto shared = provider ? std::make_shared<const DateProvider>(std::move(provider)) : nullptr;
    std::lock_guard lock(state().mutex);
    state().provider = std::move(shared);
}

} // namespace QVFrameworkCoreLogic
