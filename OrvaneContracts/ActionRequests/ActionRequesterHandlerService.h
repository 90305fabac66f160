#pragma once

#include "OrvaneContracts/Services/Service.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tl/expected.hpp>

namespace OrvaneContracts {

// Carries out named actions that some part of the app asks for. Only `handle` is settled; the
// service's other requirements (a property and five methods) wait for an implementation.
//
// Services are shared objects: the completion form of `handle` keeps the service alive through
// shared_from_this() while it runs (an implementation must not add a second
// enable_shared_from_this). An implementation brings the non-virtual forms back with
// `using ActionRequesterHandlerService::handle;`.
class ActionRequesterHandlerService : public virtual Service,
                                      public std::enable_shared_from_this<ActionRequesterHandlerService> {
public:
    ~ActionRequesterHandlerService() override = default;

    // Whether the action was handled. May block while it runs.
    virtual bool handle(const std::string& action, const std::optional<std::string>& origin) = 0;

    // Success (the Boolean is not passed on), or what the handler threw.
    using HandleResult = tl::expected<void, std::exception_ptr>;
    using HandleCompletion = std::function<void(HandleResult)>;

    // Returns at once: a background task runs handle(action, origin), then calls `completion`, when
    // there is one. A handler that throws reaches the completion as a failure instead of ending the
    // program on the background queue.
    void handle(
        const std::string& action, const std::optional<std::string>& origin, HandleCompletion completion);

    bool handle(const std::string& action) { return handle(action, std::nullopt); }

protected:
    ActionRequesterHandlerService() = default;
};

} // namespace OrvaneContracts
