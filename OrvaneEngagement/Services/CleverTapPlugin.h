#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>

namespace OrvaneEngagement {

// The application's launch options, as it received them: launch-option keys to values of any kind.
using LaunchOptions = std::map<std::string, std::any>;

// A host's addition to the engagement SDK's start-up, run once the engagement service is set up.
// Plug-ins are shared objects; the service's configuration lists them in the order they run.
class CleverTapPlugin {
public:
    virtual ~CleverTapPlugin() = default;

    virtual void setUp(const std::optional<LaunchOptions>& launchOptions) = 0;

protected:
    CleverTapPlugin() = default;
    CleverTapPlugin(const CleverTapPlugin&) = default;
    CleverTapPlugin& operator=(const CleverTapPlugin&) = default;
};

} // namespace OrvaneEngagement
