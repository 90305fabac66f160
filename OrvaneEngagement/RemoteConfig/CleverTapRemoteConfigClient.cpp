#include "OrvaneEngagement/RemoteConfig/CleverTapRemoteConfigClient.h"

#include <atomic>
#include <future>

namespace OrvaneEngagement {

std::shared_ptr<CleverTapInstanceRemoteConfigClient> CleverTapInstanceRemoteConfigClient::create(
    std::shared_ptr<CleverTapSDK::CleverTap> instance)
{
    if (!instance)
        return nullptr;
    return std::shared_ptr<CleverTapInstanceRemoteConfigClient>(
        new CleverTapInstanceRemoteConfigClient(std::move(instance)));
}

std::shared_ptr<CleverTapSDK::CleverTapVariable> CleverTapInstanceRemoteConfigClient::defineVarString(
    const std::string& name, const std::string& defaultValue)
{
    return m_instance->defineVarWithString(name, defaultValue);
}

std::shared_ptr<CleverTapSDK::CleverTapVariable> CleverTapInstanceRemoteConfigClient::defineVarNumber(
    const std::string& name, const Foundation::Number& defaultValue)
{
    return m_instance->defineVarWithNumber(name, defaultValue);
}

std::shared_ptr<CleverTapSDK::CleverTapVariable> CleverTapInstanceRemoteConfigClient::defineVarDictionary(
    const std::string& name, const CleverTapSDK::Properties& defaultValue)
{
    return m_instance->defineVarWithDictionary(name, defaultValue);
}

bool CleverTapInstanceRemoteConfigClient::fetchAll()
{
    struct OneShot {
        std::promise<bool> promise;
        std::atomic<bool> resumed { false };
    };
    auto shot = std::make_shared<OneShot>();
    auto result = shot->promise.get_future();
    m_instance->fetchVariables([shot](bool success) {
        if (!shot->resumed.exchange(true))
            shot->promise.set_value(success);
    });
    return result.get();
}

std::optional<std::any> CleverTapInstanceRemoteConfigClient::variableValue(const std::string& name)
{
    return m_instance->getVariableValue(name);
}

} // namespace OrvaneEngagement
