#include "OrvaneContracts/RemoteConfig/RemoteConfigServiceCore.h"

#include "Platform/Dispatch/Queue.h"

namespace OrvaneContracts {

void RemoteConfigServiceCore::fetchCloudValues(FetchCompletion completion)
{
    Dispatch::Queue::global()->async([service = shared_from_this(), completion = std::move(completion)] {
        FetchResult result;
        try {
            service->fetchCloudValues();
            // Boundary: the top of a queue block, where any failure becomes the completion's result.
        } catch (...) {
            result = tl::make_unexpected(std::current_exception());
        }
        if (completion)
            completion(std::move(result));
    });
}

} // namespace OrvaneContracts
