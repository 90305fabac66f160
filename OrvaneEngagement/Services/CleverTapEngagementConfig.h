#pragma once

#include "OrvaneEngagement/Services/CleverTapPlugin.h"

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace OrvaneEngagement {

// The host's engagement account and plug-ins.
struct CleverTapEngagementConfig {
    CleverTapEngagementConfig(
        std::string accountId, std::string token, std::vector<std::shared_ptr<CleverTapPlugin>> plugins)
        : accountId(std::move(accountId))
        , token(std::move(token))
        , plugins(std::move(plugins))
    { }

    const std::string accountId;
    const std::string token;
    const std::vector<std::shared_ptr<CleverTapPlugin>> plugins;
};

// The application's launch options, wrapped for the engagement service.
struct CleverTapEngagementInfo {
    explicit CleverTapEngagementInfo(std::optional<LaunchOptions> launchOptions)
        : launchOptions(std::move(launchOptions))
    { }

    std::optional<LaunchOptions> launchOptions;
};

// An engagement configuration for one provider; CleverTap is the only one.
class OrvaneEngagementConfig {
public:
    struct CleverTapCase {
        CleverTapEngagementConfig config;
    };

    static OrvaneEngagementConfig cleverTap(CleverTapEngagementConfig config)
    {
        return OrvaneEngagementConfig(CleverTapCase { std::move(config) });
    }

    const std::variant<CleverTapCase>& value() const noexcept { return m_value; }

private:
    explicit OrvaneEngagementConfig(CleverTapCase value)
        : m_value(std::move(value))
    { }
    std::variant<CleverTapCase> m_value;
};

} // namespace OrvaneEngagement
