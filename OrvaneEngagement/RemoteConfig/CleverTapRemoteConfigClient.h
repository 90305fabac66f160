#pragma once

#include "Vendor/CleverTapSDK/CleverTap.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace OrvaneEngagement {

// What the remote config service needs of the engagement SDK: its variables. Each operation is the
// SDK's own (CleverTapInstanceRemoteConfigClient is the SDK's instance seen through it). The
// variable objects the definitions return may be dropped. Clients are held by shared pointers.
class CleverTapRemoteConfigClient : public std::enable_shared_from_this<CleverTapRemoteConfigClient> {
public:
    virtual ~CleverTapRemoteConfigClient() = default;

    virtual std::shared_ptr<CleverTapSDK::CleverTapVariable> defineVarString(
        const std::string& name, const std::string& defaultValue)
        = 0;
    virtual std::shared_ptr<CleverTapSDK::CleverTapVariable> defineVarNumber(
        const std::string& name, const Foundation::Number& defaultValue)
        = 0;
    virtual std::shared_ptr<CleverTapSDK::CleverTapVariable> defineVarDictionary(
        const std::string& name, const CleverTapSDK::Properties& defaultValue)
        = 0;
    // Blocks until the SDK's variable fetch completes and gives its success flag (call it off the
    // main thread).
    virtual bool fetchAll() = 0;
    // Starts the same fetch and returns at once; `completion` gets the success flag once, on any
    // thread but a worker of the pool (callers waiting for the fetch may hold every one). This one
    // runs fetchAll() on a thread of its own; a client over a completion-block fetch overrides it.
    virtual void startFetchAll(std::function<void(bool)> completion);
    // The variable's current value (of any kind), or none.
    virtual std::optional<std::any> variableValue(const std::string& name) = 0;

protected:
    CleverTapRemoteConfigClient() = default;
    CleverTapRemoteConfigClient(const CleverTapRemoteConfigClient&) = default;
    CleverTapRemoteConfigClient& operator=(const CleverTapRemoteConfigClient&) = default;
};

// The SDK's instance as a CleverTapRemoteConfigClient, kept alive by it.
class CleverTapInstanceRemoteConfigClient final : public CleverTapRemoteConfigClient {
public:
    // None for no instance.
    static std::shared_ptr<CleverTapInstanceRemoteConfigClient> create(
        std::shared_ptr<CleverTapSDK::CleverTap> instance);

    std::shared_ptr<CleverTapSDK::CleverTapVariable> defineVarString(
        const std::string& name, const std::string& defaultValue) override;
    std::shared_ptr<CleverTapSDK::CleverTapVariable> defineVarNumber(
        const std::string& name, const Foundation::Number& defaultValue) override;
    std::shared_ptr<CleverTapSDK::CleverTapVariable> defineVarDictionary(
        const std::string& name, const CleverTapSDK::Properties& defaultValue) override;
    // Over the SDK's completion-block fetch: the block's one flag ends the wait (a second call of the
    // block is ignored).
    bool fetchAll() override;
    // The SDK's completion-block fetch itself: no thread waits (a second call of the block is ignored).
    void startFetchAll(std::function<void(bool)> completion) override;
    std::optional<std::any> variableValue(const std::string& name) override;

private:
    explicit CleverTapInstanceRemoteConfigClient(std::shared_ptr<CleverTapSDK::CleverTap> instance)
        : m_instance(std::move(instance))
    { }

    const std::shared_ptr<CleverTapSDK::CleverTap> m_instance;
};

} // namespace OrvaneEngagement
