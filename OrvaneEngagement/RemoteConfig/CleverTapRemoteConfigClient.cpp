/*
 * Gives access to the remote variables of an SDK instance and fetches them in two ways, one
 * blocking and one with a completion. The base class derives the completion form by running the
 * blocking form on a thread of its own. The instance client works the other way round: its
 * blocking form waits for the SDK's asynchronous fetch.
 */
#include "OrvaneEngagement/RemoteConfig/CleverTapRemoteConfigClient.h"

#include <atomic>
#include <future>
#include <thread>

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

void CleverTapRemoteConfigClient::startFetchAll(std::function<void(bool)> completion)
{
    // Not on the pool: its workers may all be waiting for this very fetch.
    std::thread([self = shared_from_this(), completion = std::move(completion)] {
        // The captured self keeps the client alive until this detached thread ends.
        bool success = false;
        try {
            success = self->fetchAll();
            // Boundary: the top of the fetch's thread, where a client that throws anything has failed to
            // fetch.
        } catch (...) {
            success = false;
        }
        // Outside the try, so an exception from the completion is not taken for a failed fetch. It
        // would end the process instead, so the completion must not throw.
        completion(success);
    }).detach();
}

bool CleverTapInstanceRemoteConfigClient::fetchAll()
{
    // Shared because std::function needs a copyable callable and a promise can only be moved.
    auto result = std::make_shared<std::promise<bool>>();
    auto future = result->get_future();
    startFetchAll([result](bool success) { result->set_value(success); });
    // Blocks without a time limit, so this must not run on the thread that has to deliver the
    // SDK's callback.
    return future.get();
}

void CleverTapInstanceRemoteConfigClient::startFetchAll(std::function<void(bool)> completion)
{
    auto resumed = std::make_shared<std::atomic<bool>>(false);
    m_instance->fetchVariables([resumed, completion = std::move(completion)](bool success) {
        // exchange returns false only the first time, so callbacks of true and then false report
        // just true. Without this, a second set_value on the promise in fetchAll would throw.
        if (!resumed->exchange(true))
            completion(success);
    });
}

std::optional<std::any> CleverTapInstanceRemoteConfigClient::variableValue(const std::string& name)
{
    return m_instance->getVariableValue(name);
}

} // namespace OrvaneEngagement
