/*
 * Looks up the Application service: a provider set in the process-wide slot is asked first, and
 * without one the default container is. The slot is read and written under its mutex, and nothing
 * found is kept, so each call looks again.
 */
#include "Abacor/Device/ApplicationService.h"

#include "Abacor/Services/Services.h"
#include "Platform/Swift/FatalError.h"

#include <mutex>

namespace Abacor {

namespace {

struct ProviderSlot {
    std::mutex mutex;
    ApplicationServiceProvider provider;
};

ProviderSlot& providerSlot()
{
    static ProviderSlot slot;
    return slot;
}

[[noreturn]] void stopForMissingService()
{
    Swift::fatalError("Unable to get Application service.\n"
                      "Possible causes:\n"
                      " - No service is registered for type Application\n"
                      "Suggested fixes:\n"
                      " - Register a service for type Application");
}

} // namespace

std::shared_ptr<Application> applicationService()
{
    ApplicationServiceProvider provider;
    {
        // The provider is copied under the lock and called after its release, so one that calls
        // back into these functions does not block on the mutex.
        auto& slot = providerSlot();
        std::lock_guard lock(slot.mutex);
        provider = slot.provider;
    }
    if (!provider)
        return Services::default_()->get<Application>();
    auto application = provider();
    if (!application)
        stopForMissingService();
    return application;
}

void setApplicationServiceProvider(ApplicationServiceProvider provider)
{
    auto& slot = providerSlot();
    std::lock_guard lock(slot.mutex);
    slot.provider = std::move(provider);
}

} // namespace Abacor
