#include "OrvaneContracts/ActionRequests/ActionRequesterHandlerService.h"

#include "Platform/Dispatch/Queue.h"

namespace OrvaneContracts {

void ActionRequesterHandlerService::handle(
    const std::string& action, const std::optional<std::string>& origin, std::function<void()> completion)
{
    Dispatch::Queue::global()->async(
        [service = shared_from_this(), action, origin, completion = std::move(completion)] {
            service->handle(action, origin);
            if (completion)
                completion();
        });
}

} // namespace OrvaneContracts
