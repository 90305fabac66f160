#include "OrvaneContracts/ActionRequests/ActionRequesterHandlerService.h"

#include "Platform/Dispatch/Queue.h"

namespace OrvaneContracts {

void ActionRequesterHandlerService::handle(
    const std::string& action, const std::optional<std::string>& origin, HandleCompletion completion)
{
    Dispatch::Queue::global()->async(
        [service = shared_from_this(), action, origin, completion = std::move(completion)] {
            HandleResult result;
            try {
                service->handle(action, origin);
                // Boundary: the top of a queue block, where any failure becomes the completion's result.
            } catch (...) {
                result = tl::make_unexpected(std::current_exception());
            }
            if (completion)
                completion(std::move(result));
        });
}

} // namespace OrvaneContracts
